// The spreadsheet editor on a real attachments table (SQLite, and PostgreSQL when the throwaway
// server is there) and on real .xls files: the new, edit and view modes, the disk editor's
// caption and Save state, the discard questions, the summary formula, the border presets, and a
// save whose row another user deleted meanwhile.
#include "documents/EditarHojaCalc.h"
#include "documents/EditarHojaCalcHistoria.h"
#include "documents/EditarHojaCalcModif.h"
#include "platform/db/Campo.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/sheet/LibroXls.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "tests/common/RecortesVentana.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAction>
#include <QProgressBar>
#include <QFontComboBox>
#include <QSpinBox>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {
// Drives the editor form through its actions and its workbook, then judges it by what reaches the
// database row, the .xls file, the caption, the undo history and the recorded warnings. Database
// tests create a table, store workbooks in it as blobs, open a tEditor on one record and read the
// result back with a separate query. Disk tests pass a null table and compare files in the shared
// temporary folder. A few tests call the naming, state and packing functions directly, without a
// window. The table and the warning recorder are declared before the editor that works with them,
// so they outlive it.
constexpr int kFuncion = 3;

// The column types come from the dialect of the open engine, so one statement serves both SQLite
// and PostgreSQL. %2 appears three times and is filled by a single argument, which gives TipoBlob,
// pFuncion and pRegistro the same integer type.
void Crear_Blobs(tBaseDatos& Bd) {
    const tMotor m = Bd.Motor();
    auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdBlobs (Id %1, TipoBlob %2, pFuncion %2, pRegistro %2, sNombre %3, Blob %4)")
                        .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::Integer), t(tTipoCampo::String, 100),
                             t(tTipoCampo::Blob)));
}

// The attachments table, made and opened as the editor finds it.
std::unique_ptr<tTabla> Abrir_Blobs(tBaseDatos& Bd) {
    // The order matters: the table has to exist and TableName has to be set before Open can find
    // anything.
    Crear_Blobs(Bd);
    auto blobs = std::make_unique<tTabla>(Bd, QStringLiteral("TblBlobs"));
    blobs->TableName = QStringLiteral("BdBlobs");
    blobs->Open();
    return blobs;
}

// Stores a workbook whose only content is Texto in A1, the cell Texto_Guardado reads back. It has
// to return void because a failing QVERIFY expands to a bare return; that return leaves this
// helper and not the test that called it.
void Anadir_Hoja(tTabla& Blobs, int Registro, const QString& Texto) {
    tLibro l;
    l.Poner_Texto(0, 0, 0, Texto);
    QByteArray datos;
    QString error;
    QVERIFY(Escribir_Libro_Xls(l, &datos, &error));
    Blobs.Append();
    Blobs.FieldByName("TipoBlob").SetValue(2);
    // TipoBlob 2 and kFuncion have to match the filter in Texto_Guardado and the Funcion that
    // tEditor sets. With other values the row would exist but be found by neither key.
    Blobs.FieldByName("pFuncion").SetValue(kFuncion);
    Blobs.FieldByName("pRegistro").SetValue(Registro);
    Blobs.FieldByName("sNombre").SetValue(QString(""));
    Blobs.FieldByName("Blob").SetValue(datos);
    Blobs.Post();
}

// The text in A1 of the workbook stored for the record; "(none)" without a row.
QString Texto_Guardado(tBaseDatos& Bd, int Registro, int* Filas = nullptr) {
    // A query reads what the database holds, independently of the tTabla object the editor writes
    // through and of where that table's cursor stands.
    tQuery q(Bd, QStringLiteral("Qry"));
    q.SQL = QStringList{QStringLiteral("select Blob from BdBlobs where TipoBlob = 2 and pFuncion = %1 and pRegistro = %2")
                            .arg(kFuncion)
                            .arg(Registro)};
    q.Open();
    // Set before the empty check, so a missing row reports 0 and does not leave the caller's
    // number as it was.
    if (Filas) *Filas = int(q.RecordCount());
    if (q.IsEmpty()) return QStringLiteral("(none)");
    tLibro l;
    QString error;
    // The read error is returned in place of the text, so a failed comparison prints why the
    // stored workbook could not be read.
    if (!Leer_Libro_Xls(q.Fields(0).Value().toByteArray(), l, &error)) return error;
    return Texto_Valor(l.Valor(0, 0, 0));
}

// Opens the form for one test and destroys it at the end of the scope. Modo is 0 to view, 1 to
// edit and 2 for a new sheet; a null Tabla makes it the disk editor. The properties are set before
// show() because the load is posted from there, and events are processed before the constructor
// ends, so a test finds the workbook already loaded.
struct tEditor {
    TFormEditarHojaCalc Form;
    tEditor(int Modo, tTabla* Tabla, int Registro) {
        Form.Modo = Modo;
        Form.Tabla = Tabla;
        Form.Funcion = kFuncion;
        Form.Registro = Registro;
        Form.Caption = QStringLiteral("Books: Dune");
        Form.show();
        QCoreApplication::processEvents();  // the posted load
    }
};
}  // namespace

// QtTest runs the private slots in the order declared, initTestCase first. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row with a fresh form or
// database of its own.
class tst_EditarHojaCalc : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void nombre_seleccion_data();
    void nombre_seleccion();
    void estados_data();
    void estados();
    void titulos();
    void config_vista();
    void nueva_anade_una_fila();
    void ver_solo_lectura_sin_preguntas();
    void fichero_en_hoja_bd_sigue_modificada();
    void editor_disco_titulo_y_guardar();
    void preguntas_descartar_data();
    void preguntas_descartar();
    void resumen_data();
    void resumen();
    void bordes_data();
    void bordes();
    void fila_desaparecida_data();
    void fila_desaparecida();
    void una_sola_ventana();
    void insertar_y_eliminar_celdas();
    void listas_deshacer_rehacer();
    void fuente_tahoma();
    void panel_de_carga();
    void iconos_formato_data();
    void iconos_formato();

   private:
    // One folder for the whole run, deleted with the object. Files written here stay visible to
    // later tests, so each test uses its own file names; content.xls is simply rewritten for each
    // row of preguntas_descartar.
    QTemporaryDir m_dir;
};

// Test mode sends the standard writable locations to separate test folders, so a run leaves the
// user's own settings alone. If the check on the folder fails here, QtTest runs none of the tests.
void tst_EditarHojaCalc::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// The lengths in the row names count the text shown, not the range typed: A1:B2 is shown as "A1 x
// B2", seven characters. Single cells of two or three characters get twelve leading spaces and
// four get none; ranges of seven or nine get six spaces, and from ten on none.
void tst_EditarHojaCalc::nombre_seleccion_data() {
    QTest::addColumn<QString>("rango");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("two characters") << "A1" << QString(12, ' ') + "A1";
    QTest::newRow("three characters") << "B10" << QString(12, ' ') + "B10";
    QTest::newRow("four characters, no padding") << "AB10" << "AB10";
    QTest::newRow("range of seven") << "A1:B2" << QString(6, ' ') + "A1 x B2";
    QTest::newRow("range of nine") << "A1:AB10" << QString(6, ' ') + "A1 x AB10";
    QTest::newRow("range of ten, no padding") << "A10:AB10" << "A10 x AB10";
    QTest::newRow("whole column") << "C1:C65536" << "C1 x C65536";
}

void tst_EditarHojaCalc::nombre_seleccion() {
    QFETCH(QString, rango);
    QFETCH(QString, nombre);
    tRango r;
    QVERIFY(Leer_Nombre_Rango(rango, &r));
    QCOMPARE(Nombre_Seleccion_Hoja(r), nombre);
}

// The first four columns are the input and the last four the expected result. Save is on only for
// a modified disk sheet, while Save and Close needs just a modified sheet that can be edited.
void tst_EditarHojaCalc::estados_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("tabla");
    QTest::addColumn<bool>("modificada");
    QTest::addColumn<bool>("area");
    QTest::addColumn<bool>("salvarCerrar");
    QTest::addColumn<bool>("guardar");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("quedaModificada");
    // The input says modified, yet everything is off: view mode turns the flag to false before the
    // states are worked out.
    QTest::newRow("view, database") << 0 << true << true << false << false << false << false << false;
    QTest::newRow("edit, database, unchanged") << 1 << true << false << false << false << false << true << false;
    // The one row with a print area, which shows that Quitar_Area follows the area and not the
    // modified flag.
    QTest::newRow("edit, database, changed") << 1 << true << true << true << true << false << true << true;
    QTest::newRow("new, database, changed") << 2 << true << true << false << true << false << true << true;
    QTest::newRow("disk editor, changed") << 1 << false << true << false << true << true << true << true;
    QTest::newRow("disk editor, saved") << 1 << false << false << false << false << false << true << false;
}

void tst_EditarHojaCalc::estados() {
    QFETCH(int, modo);
    QFETCH(bool, tabla);
    QFETCH(bool, modificada);
    QFETCH(bool, area);
    QFETCH(bool, salvarCerrar);
    QFETCH(bool, guardar);
    QFETCH(bool, editable);
    QFETCH(bool, quedaModificada);
    // The flag passes through Queda_Modificada first, so the view row's true reaches
    // Estado_Acciones_Hoja as false. Passing the raw value would test a combination that rule
    // excludes.
    const tEstadoAccionesHoja e = Estado_Acciones_Hoja(modo, tabla, Queda_Modificada(modificada, modo), area);
    QCOMPARE(e.Salvar_Cerrar, salvarCerrar);
    QCOMPARE(e.Guardar, guardar);
    QCOMPARE(e.Editable, editable);
    QCOMPARE(e.Quitar_Area, area);
    QCOMPARE(Queda_Modificada(modificada, modo), quedaModificada);
}

// With the first argument true, for a database sheet, the path is left out of the caption. For a
// file only its name is shown, without the folder, and in the report title it wins over the
// record's caption, which is used when there is no path.
void tst_EditarHojaCalc::titulos() {
    QCOMPARE(Titulo_Editor_Hoja(true, true, "Books: Dune", QString(), false), "View spreadsheet [Books: Dune]");
    QCOMPARE(Titulo_Editor_Hoja(true, false, QString(), "/x/a.xls", true), "Edit spreadsheet (modified)");
    QCOMPARE(Titulo_Editor_Hoja(false, false, QString(), "/tmp/dir/a.xls", true), "Edit spreadsheet file [a.xls] (modified)");
    QCOMPARE(Titulo_Informe_Hoja(true, QString(), "/x/a.xls"), "Spreadsheet");
    QCOMPARE(Titulo_Informe_Hoja(false, "Books: Dune", "/x/a.xls"), "Spreadsheet file [a.xls]");
    QCOMPARE(Titulo_Informe_Hoja(false, "Books: Dune", QString()), "Spreadsheet file [Books: Dune]");
}

void tst_EditarHojaCalc::config_vista() {
    unsigned char b[8] = {};
    // A zeroed block reads as not saved, which lets a caller tell a user without stored settings
    // from one who switched everything off.
    QVERIFY(!Leer_Config_Vista_Hoja(b).Guardada);
    tConfigVistaHoja c;
    c.Rejilla = false;
    c.Formulas = true;
    c.Calculo_Automatico = false;
    Escribir_Config_Vista_Hoja(c, b);
    QCOMPARE(int(b[0]), 255);
    const tConfigVistaHoja l = Leer_Config_Vista_Hoja(b);
    // Cabeceras and Pestanas were not touched above, so they have to be true by default and
    // survive the round trip next to the three changed values.
    QVERIFY(l.Guardada && !l.Rejilla && l.Formulas && !l.Calculo_Automatico && l.Cabeceras && l.Pestanas);
    unsigned char p[17] = {};
    // The left edge is negative on purpose: it has to come back as -8, so the packed bytes must
    // keep the sign. Estado and Alto are the first and last values, which would show a shift in
    // the layout.
    Escribir_Colocacion_Hoja({2, -8, 20, 1024, 700}, p);
    const tColocacionHoja q = Leer_Colocacion_Hoja(p);
    QCOMPARE(q.Estado, 2);
    QCOMPARE(q.Izquierda, -8);
    QCOMPARE(q.Alto, 700);
}

void tst_EditarHojaCalc::nueva_anade_una_fila() {
    tBdPrueba p(QStringLiteral("sqlite"));
    const std::unique_ptr<tTabla> tabla = Abrir_Blobs(p.Bd());
    tTabla& blobs = *tabla;
    // A row of another record is there beforehand, so the final count of 2 proves exactly one
    // insertion, and its unchanged text proves that the save did not land on it.
    Anadir_Hoja(blobs, 9, "other record");
    tGrabadorAvisos avisos;
    tEditor e(2, &blobs, 7);
    QCOMPARE(e.Form.Libro().Hojas(), 1);
    // A new sheet has nothing to save until something is written in it.
    QVERIFY(!e.Form.AccSalvarCerrar->isEnabled());
    // The text goes straight into the workbook, not through the view, so the form has to learn of
    // the change from the workbook itself.
    QVERIFY(e.Form.Libro().Poner_Texto(0, 0, 0, "42"));
    QVERIFY(e.Form.Modificada());
    QVERIFY(e.Form.AccSalvarCerrar->isEnabled());
    e.Form.AccSalvarCerrar->trigger();
    QCOMPARE(e.Form.result(), int(QDialog::Accepted));
    int filas = 0;
    QCOMPARE(Texto_Guardado(p.Bd(), 7, &filas), "42");
    QCOMPARE(filas, 1);
    QCOMPARE(Texto_Guardado(p.Bd(), 9), "other record");
    tQuery q(p.Bd(), QStringLiteral("Q"));
    q.SQL = QStringList{QStringLiteral("select count(*), max(sNombre) from BdBlobs")};
    q.Open();
    QCOMPARE(q.Fields(0).AsInteger(), 2);
    QCOMPARE(q.Fields(1).AsString(), QString());
    QVERIFY(avisos.Avisos.isEmpty());
}

// Tries the ways a viewed sheet could change: writing to the workbook, the toolbars, typing in a
// cell and a border preset. Each has to be refused without raising a warning or marking the sheet
// as modified.
void tst_EditarHojaCalc::ver_solo_lectura_sin_preguntas() {
    tBdPrueba p(QStringLiteral("sqlite"));
    const std::unique_ptr<tTabla> tabla = Abrir_Blobs(p.Bd());
    tTabla& blobs = *tabla;
    Anadir_Hoja(blobs, 7, "stored");
    tGrabadorAvisos avisos;
    tEditor e(0, &blobs, 7);
    QCOMPARE(Texto_Valor(e.Form.Libro().Valor(0, 0, 0)), "stored");
    QVERIFY(e.Form.Libro().Solo_Lectura());
    QVERIFY(!e.Form.Libro().Poner_Texto(0, 1, 1, "x"));
    QVERIFY(!e.Form.tbFormat->isEnabled());
    QVERIFY(!e.Form.tbInfo->isEnabled());
    e.Form.cxSSBook->Editar_Celda("typed");
    QVERIFY(!e.Form.cxSSBook->Editando());
    e.Form.Aplicar_Bordes(11);
    QVERIFY(!e.Form.Modificada());
    QVERIFY(e.Form.windowTitle().startsWith("View spreadsheet"));
    e.Form.AccCerrar->trigger();
    QVERIFY(avisos.Avisos.isEmpty());
    // Closing an unmodified sheet gives Accepted, whereas discarding changes in
    // preguntas_descartar gives Rejected. Callers therefore can't take Accepted to mean that
    // something was saved.
    QCOMPARE(e.Form.result(), int(QDialog::Accepted));
}

void tst_EditarHojaCalc::fichero_en_hoja_bd_sigue_modificada() {
    tLibro l;
    // The text goes in B3 (row 2, column 1, counted from 0) and A1 stays empty, so the A1 that
    // Texto_Guardado reads tells the disk file from the stored sheet.
    l.Poner_Texto(0, 2, 1, "from disk");
    const QString fichero = m_dir.filePath("disk.xls");
    QString error;
    QVERIFY(Escribir_Libro_Xls_Fichero(l, fichero, &error));
    tBdPrueba p(QStringLiteral("sqlite"));
    const std::unique_ptr<tTabla> tabla = Abrir_Blobs(p.Bd());
    tTabla& blobs = *tabla;
    Anadir_Hoja(blobs, 7, "stored");
    tGrabadorAvisos avisos;
    tEditor e(1, &blobs, 7);
    QVERIFY(!e.Form.Modificada());
    QVERIFY(e.Form.Abrir_Fichero(fichero));
    QCOMPARE(Texto_Valor(e.Form.Libro().Valor(0, 2, 1)), "from disk");
    // The file read from disk is unmodified in itself, but it now differs from the database row,
    // so the sheet counts as modified and can be saved.
    QVERIFY(e.Form.Modificada());
    QVERIFY(e.Form.AccSalvarCerrar->isEnabled());
    QVERIFY(e.Form.Guardar_Fichero_En(m_dir.filePath("copy.xls")));
    // Writing a copy to disk does not clear the flag, because the row still holds the old content.
    // Clearing it here would let the user close and lose the sheet without a question.
    QVERIFY(e.Form.Modificada());
    QVERIFY(!e.Form.AccGuardar->isEnabled());  // the database editor saves with Save and Close
    QCOMPARE(Texto_Guardado(p.Bd(), 7), "stored");
    e.Form.AccSalvarCerrar->trigger();
    QCOMPARE(Texto_Guardado(p.Bd(), 7), QString());  // A1 of the disk file is empty
    tLibro guardado;
    tQuery q(p.Bd(), "Q");
    // Texto_Guardado looks only at A1, so the blob is read again here to find the text in B3.
    q.SQL = QStringList{"select Blob from BdBlobs where pRegistro = 7"};
    q.Open();
    QVERIFY(Leer_Libro_Xls(q.Fields(0).Value().toByteArray(), guardado, &error));
    QCOMPARE(Texto_Valor(guardado.Valor(0, 2, 1)), "from disk");
}

// Without a table the file is the sheet's home, so saving to disk clears the modified flag and
// turns Save off, the opposite of the database editor.
void tst_EditarHojaCalc::editor_disco_titulo_y_guardar() {
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    QCOMPARE(e.Form.windowTitle(), "Edit spreadsheet file Books: Dune");
    QVERIFY(!e.Form.AccGuardar->isEnabled());
    e.Form.Libro().Poner_Texto(0, 0, 0, "1");
    QVERIFY(e.Form.windowTitle().endsWith(" (modified)"));
    QVERIFY(e.Form.AccGuardar->isEnabled());
    const QString fichero = m_dir.filePath("saved.xls");
    QVERIFY(e.Form.Guardar_Fichero_En(fichero));
    QCOMPARE(e.Form.windowTitle(), "Edit spreadsheet file Books: Dune [saved.xls]");
    QVERIFY(!e.Form.AccGuardar->isEnabled());
    QVERIFY(!e.Form.Modificada());
    // B1 is written after the first save, so finding "2" in the file at the end proves that Save
    // and Close wrote it again.
    e.Form.Libro().Poner_Texto(0, 0, 1, "2");
    QVERIFY(e.Form.AccGuardar->isEnabled());
    // Save and Close writes to the known file without a dialog.
    e.Form.AccSalvarCerrar->trigger();
    QCOMPARE(e.Form.result(), int(QDialog::Accepted));
    tLibro l;
    QString error;
    QVERIFY(Leer_Libro_Xls_Fichero(fichero, l, &error));
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 1)), "2");
    QVERIFY(avisos.Avisos.isEmpty());
}

void tst_EditarHojaCalc::preguntas_descartar_data() {
    QTest::addColumn<int>("que");  // 0 New after opening a file, 1 close while modified
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<QString>("pregunta");
    QTest::newRow("new after open, kept") << 0 << false << "Do you want to DISCARD the changes and edit a new spreadsheet?";
    QTest::newRow("new after open, discarded") << 0 << true << "Do you want to DISCARD the changes and edit a new spreadsheet?";
    QTest::newRow("close modified, kept") << 1 << false << "Do you want to DISCARD the changes and exit?";
    QTest::newRow("close modified, discarded") << 1 << true << "Do you want to DISCARD the changes and exit?";
}

// The recorder is given one answer in advance and the test then requires exactly one question.
// With the answer no the sheet and the window have to stay as they were.
void tst_EditarHojaCalc::preguntas_descartar() {
    QFETCH(int, que);
    QFETCH(bool, respuesta);
    QFETCH(QString, pregunta);
    tLibro l;
    l.Poner_Texto(0, 0, 0, "content");
    const QString fichero = m_dir.filePath("content.xls");
    QString error;
    QVERIFY(Escribir_Libro_Xls_Fichero(l, fichero, &error));
    tGrabadorAvisos avisos({respuesta});
    tEditor e(1, nullptr, 0);
    if (que == 0) {
        QVERIFY(e.Form.Abrir_Fichero(fichero));
        QVERIFY(!e.Form.Modificada());
        // An opened file is not modified but does have content, and that is enough for New to ask.
        // Testing Modificada alone would drop the sheet without a question.
        QVERIFY(e.Form.Contenido());
        e.Form.Nuevo();
        // One comparison covers both answers: yes leaves no file name and an empty A1, no keeps
        // both.
        QCOMPARE(e.Form.Fichero().isEmpty(), respuesta);
        QCOMPARE(e.Form.Libro().Valor(0, 0, 0).Es_Vacio(), respuesta);
    } else {
        e.Form.Libro().Poner_Texto(0, 0, 0, "x");
        e.Form.AccCerrar->trigger();
        QCOMPARE(e.Form.isVisible(), !respuesta);
        // The result has a meaning only once the dialog is closed, so it is not checked when the
        // user chose to stay.
        if (respuesta) QCOMPARE(e.Form.result(), int(QDialog::Rejected));
    }
    QCOMPARE(avisos.Avisos.size(), 1);
    QVERIFY(avisos.Avisos[0].Mensaje.contains(pregunta));
    QVERIFY(avisos.Avisos[0].Mensaje.startsWith("The spreadsheet has been modified."));
}

// The cells are B2=5, B3=4 and B4=3, so the sum is 12 and the average 4. The formula goes below
// the last row of the selection, in its last column: B2:C4 puts it in C5, and the count is 3
// because column C is empty. For B2 alone it replaces the 4 already in B3.
void tst_EditarHojaCalc::resumen_data() {
    QTest::addColumn<QString>("rango");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("celda");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("valor");
    QTest::newRow("sum of one cell") << "B2" << 0 << "B3" << "=SUM(B2)" << 5.0;
    QTest::newRow("sum of a column") << "B2:B4" << 0 << "B5" << "=SUM(B2:B4)" << 12.0;
    QTest::newRow("average") << "B2:B4" << 1 << "B5" << "=AVERAGE(B2:B4)" << 4.0;
    QTest::newRow("count") << "B2:C4" << 2 << "C5" << "=COUNT(B2:C4)" << 3.0;
    QTest::newRow("max") << "B2:B4" << 3 << "B5" << "=MAX(B2:B4)" << 5.0;
    QTest::newRow("min") << "B2:B4" << 4 << "B5" << "=MIN(B2:B4)" << 3.0;
}

void tst_EditarHojaCalc::resumen() {
    QFETCH(QString, rango);
    QFETCH(int, tipo);
    QFETCH(QString, celda);
    QFETCH(QString, formula);
    QFETCH(double, valor);
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    tLibro& l = e.Form.Libro();
    l.Poner_Texto(0, 1, 1, "5");
    l.Poner_Texto(0, 2, 1, "4");
    l.Poner_Texto(0, 3, 1, "3");
    tRango r;
    QVERIFY(Leer_Nombre_Rango(rango, &r));
    // The second and third arguments place the active cell, here the top-left corner of the range.
    e.Form.cxSSBook->Seleccionar(r, r.Fila1, r.Columna1);
    e.Form.Resumen(tipo);
    int f, c;
    QVERIFY(Leer_Nombre_Celda(celda, &f, &c));
    QCOMPARE(l.Texto_Formula_Celda(0, f, c), formula);
    QCOMPARE(l.Valor(0, f, c).Numero, valor);
    QVERIFY(e.Form.Modificada());
}

// Each digit is one entry of Bordes: 0 none, 1 thin, 5 thick, 6 double. The third is the right
// edge and the fourth the bottom. After the thick frame the corners are 5500 and 0055; the double
// bottom changes just the last digit of C3, giving 0056, and leaves B2 alone.
void tst_EditarHojaCalc::bordes_data() {
    QTest::addColumn<int>("item");
    // The four edges of the top-left and of the bottom-right cell of B2:C3, after a thick frame.
    QTest::addColumn<QString>("arribaIzquierda");
    QTest::addColumn<QString>("abajoDerecha");
    QTest::newRow("0 clears every line") << 0 << "0000" << "0000";
    QTest::newRow("1 double bottom, rest kept") << 1 << "5500" << "0056";
    QTest::newRow("5 thin outline and inner lines") << 5 << "1111" << "1111";
    QTest::newRow("8 thin outline, inner kept") << 8 << "1100" << "0011";
    QTest::newRow("9 thin right only") << 9 << "5500" << "0015";
}

void tst_EditarHojaCalc::bordes() {
    QFETCH(int, item);
    QFETCH(QString, arribaIzquierda);
    QFETCH(QString, abajoDerecha);
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    tLibro& l = e.Form.Libro();
    e.Form.cxSSBook->Seleccionar({1, 1, 2, 2}, 1, 1);
    // Preset 11 draws the thick frame that every row starts from. Without it, lines kept by a
    // preset would look the same as lines it cleared.
    e.Form.Aplicar_Bordes(11);
    QVERIFY(e.Form.Modificada());
    e.Form.Aplicar_Bordes(item);
    auto bordes = [&l](int f, int c) {
        const tEstiloCelda& s = l.Estilo_Celda(0, f, c);
        QString r;
        for (int i = 0; i < 4; ++i) r += QString::number(s.Bordes[i]);
        return r;
    };
    QCOMPARE(bordes(1, 1), arribaIzquierda);
    QCOMPARE(bordes(2, 2), abajoDerecha);
    // Each preset is one undoable action.
    QCOMPARE(l.Acciones_Deshacer().constFirst(), "Borders change");
    QVERIFY(l.Deshacer());
    // One undo returns to the thick frame, not to bare cells, so the frame and the preset are
    // separate steps in the history.
    QCOMPARE(bordes(1, 1), "5500");
}

void tst_EditarHojaCalc::fila_desaparecida_data() {
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

void tst_EditarHojaCalc::fila_desaparecida() {
    QFETCH(QString, motor);
    tBdPrueba p(motor);
    // Asked before the table is created, since no statement can run without a server. The row is
    // then reported as skipped, not failed.
    if (!p.Disponible()) QSKIP("no PostgreSQL server for this run");
    const std::unique_ptr<tTabla> tabla = Abrir_Blobs(p.Bd());
    tTabla& blobs = *tabla;
    Anadir_Hoja(blobs, 7, "mine");
    Anadir_Hoja(blobs, 9, "someone else's");
    tGrabadorAvisos avisos;
    tEditor e(1, &blobs, 7);
    QCOMPARE(Texto_Valor(e.Form.Libro().Valor(0, 0, 0)), "mine");
    // Another user deletes the row; the table, refreshed, now stands on the other record's row.
    auto otra = p.Otra_Conexion(p.Sesion());
    // The deletion goes through a second connection, so neither the editor nor its table object is
    // told about it.
    otra->Ejecutar_Sql(QStringLiteral("delete from BdBlobs where pRegistro = 7"));
    blobs.Refresh();
    blobs.First();
    // Confirms the trap is set: from here, a save that wrote to the current row would overwrite
    // record 9.
    QCOMPARE(blobs.FieldByName("pRegistro").AsInteger(), 9);
    e.Form.Libro().Poner_Texto(0, 0, 0, "edited");
    e.Form.AccSalvarCerrar->trigger();
    QCOMPARE(e.Form.result(), int(QDialog::Accepted));
    int filas = 0;
    // The save has to go by the record's keys and not by the cursor. Record 9 keeps its text, and
    // record 7 comes back as a single row with the edited sheet.
    QCOMPARE(Texto_Guardado(p.Bd(), 9), "someone else's");
    QCOMPARE(Texto_Guardado(p.Bd(), 7, &filas), "edited");
    QCOMPARE(filas, 1);
    QVERIFY(avisos.Avisos.isEmpty());
}

// While the first editor is alive the call has to return false straight away. If it opened a
// second modal window, the test would hang here.
void tst_EditarHojaCalc::una_sola_ventana() {
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    QVERIFY(!Editar_Hoja_Calculo(0, QString(), nullptr, {}, {}, 1, nullptr, 0, 0));
}

// Follows a formula in A5 and a print area on B2:C3 through inserting, deleting, undoing and
// redoing rows. The steps build on each other: each starts from the selection, area and history
// the previous one left.
void tst_EditarHojaCalc::insertar_y_eliminar_celdas() {
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    tLibro& l = e.Form.Libro();
    l.Poner_Texto(0, 0, 0, "1");
    l.Poner_Texto(0, 1, 0, "2");
    l.Poner_Texto(0, 2, 0, "3");
    l.Poner_Texto(0, 4, 0, "=SUM(A1:A3)");
    e.Form.cxSSBook->Seleccionar({1, 1, 2, 2}, 1, 1);
    e.Form.Poner_Area_Impresion();
    // The setup has already modified the sheet, so the flag is cleared to let the later check
    // prove that the insertion sets it.
    e.Form.Marcar_Modificada(false);
    const int acciones = int(l.Acciones_Deshacer().size());

    // A whole row inserted at row 2: the formula follows, the print area too, in one action.
    e.Form.cxSSBook->Seleccionar(tRango::Celda(1, 0), 1, 0);
    e.Form.AccInsFila->trigger();
    // The new row falls inside A1:A3, so the range grows to A1:A4 and the formula itself moves
    // from A5 to A6. The print area starts at the insertion point and moves down whole, from B2:C3
    // to B3:C4.
    QCOMPARE(l.Texto_Formula_Celda(0, 5, 0), "=SUM(A1:A4)");
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B3:C4");
    QVERIFY(e.Form.Modificada());
    QCOMPARE(int(l.Acciones_Deshacer().size()), acciones + 1);
    QCOMPARE(l.Acciones_Deshacer().constFirst(), "Insert rows");
    QVERIFY(l.Deshacer());
    QCOMPARE(l.Texto_Formula_Celda(0, 4, 0), "=SUM(A1:A3)");
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B2:C3");
    QVERIFY(l.Rehacer());
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B3:C4");

    // Deleting every row of the print area clears it; undo brings it back.
    e.Form.Borrar_Celdas(dcFilas_Enteras);  // the selection is still row 2
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B2:C3");
    // Rows 2 and 3 are the whole height of the print area, so nothing of it is left. The formula
    // moves up two rows to A3, and its range shrinks to A1:A1.
    e.Form.cxSSBook->Seleccionar({1, 0, 2, 0}, 1, 0);
    e.Form.Borrar_Celdas(dcFilas_Enteras);
    QVERIFY(!e.Form.Area_Impresion());
    QVERIFY(!e.Form.AccQuitarArea->isEnabled());
    QCOMPARE(l.Texto_Formula_Celda(0, 2, 0), "=SUM(A1:A1)");
    QVERIFY(l.Deshacer());
    QVERIFY(e.Form.Area_Impresion());
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B2:C3");

    // An area the user set after the command is not taken back by its undo.
    e.Form.cxSSBook->Seleccionar(tRango::Celda(1, 0), 1, 0);
    e.Form.Insertar_Celdas(dcFilas_Enteras);
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "B3:C4");
    // The new area, D1:E2, differs from both the area before the insertion and the one after it,
    // so the check after the undo shows which of the three survived.
    e.Form.cxSSBook->Seleccionar({0, 3, 1, 4}, 0, 3);
    e.Form.Poner_Area_Impresion();
    QVERIFY(l.Deshacer());
    QCOMPARE(Nombre_Rango(e.Form.Rango_Area_Impresion()), "D1:E2");

    // A refused insertion warns and changes nothing.
    l.Poner_Texto(0, Max_Filas_Hoja - 1, 0, "last");
    e.Form.Marcar_Modificada(false);
    const QStringList antes = l.Acciones_Deshacer();
    // Counted just before the refused command, so warnings from earlier steps don't affect the
    // check.
    const int mensajes = int(avisos.Avisos.size());
    e.Form.cxSSBook->Seleccionar(tRango::Celda(0, 0), 0, 0);
    e.Form.Insertar_Celdas(dcFilas_Enteras);
    QCOMPARE(int(avisos.Avisos.size()), mensajes + 1);
    QVERIFY(avisos.Avisos.last().Mensaje.contains("pushed off the sheet"));
    QCOMPARE(l.Acciones_Deshacer(), antes);
    QVERIFY(!e.Form.Modificada());
}

namespace {
// The pointer as the list's viewport sees it: a move over, or a left click on, the line.
void Raton(tListaHistoriaHoja* Lista, int Linea, QEvent::Type Tipo) {
    // visualItemRect gives viewport coordinates, so the event is sent to the viewport and not to
    // the list widget.
    const QPoint p = Lista->visualItemRect(Lista->item(Linea)).center();
    const bool clic = Tipo != QEvent::MouseMove;
    // Mirrors what Qt reports for a real mouse: a move has no button, a press has the left button
    // both as cause and as held, and a release has it as cause but no longer held.
    QMouseEvent ev(Tipo, p, Lista->viewport()->mapToGlobal(p), clic ? Qt::LeftButton : Qt::NoButton,
                   Tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Lista->viewport(), &ev);
}

QList<int> Filas_Marcadas(tListaHistoriaHoja* Lista) {
    QList<int> r;
    for (const QModelIndex& i : Lista->selectionModel()->selectedIndexes()) r << i.row();
    // The selection model promises no order, so the rows are sorted to compare with a plain list.
    std::sort(r.begin(), r.end());
    return r;
}
}  // namespace

// Writes four cells, giving four actions, and works through both history lists. Undoing three
// leaves one action to undo and three to redo; redoing two then leaves one to redo.
void tst_EditarHojaCalc::listas_deshacer_rehacer() {
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    tLibro& l = e.Form.Libro();
    for (int i = 0; i < 4; ++i) l.Poner_Texto(0, i, 0, QString::number(i + 1));
    QMenu* menu = e.Form.ComboUndo->menu();
    menu->popup(e.Form.ComboUndo->mapToGlobal(QPoint(0, e.Form.ComboUndo->height())));
    tListaHistoriaHoja* lista = e.Form.lstUndo;
    QVERIFY(lista);
    QCOMPARE(lista->Lineas(), 4);
    // The footer is an item of the list too, after the four actions, which is why index 4 below
    // means the footer.
    QCOMPARE(lista->count(), 5);
    QCOMPARE(lista->item(0)->text(), "Cell change" + QString(16, ' '));
    QCOMPARE(lista->Pie()->text(), "Cancel");
    QCOMPARE(lista->Pie()->sizeHint().height(), lista->item(0)->sizeHint().height() + 10);

    // Over the third line the three newest actions are marked and counted.
    Raton(lista, 2, QEvent::MouseMove);
    QCOMPARE(Filas_Marcadas(lista), (QList<int>{0, 1, 2}));
    QCOMPARE(lista->Pie()->text(), "Undo 3 actions");
    Raton(lista, 0, QEvent::MouseMove);
    QCOMPARE(Filas_Marcadas(lista), (QList<int>{0}));
    QCOMPARE(lista->Pie()->text(), "Undo 1 actions");
    // Over the footer nothing is marked, and choosing it undoes nothing.
    Raton(lista, 4, QEvent::MouseMove);
    QVERIFY(Filas_Marcadas(lista).isEmpty());
    QCOMPARE(lista->Pie()->text(), "Cancel");
    Raton(lista, 4, QEvent::MouseButtonPress);
    Raton(lista, 4, QEvent::MouseButtonRelease);
    QCOMPARE(l.Acciones_Deshacer().size(), 4);
    QVERIFY(!menu->isVisible());

    // Choosing the third line undoes three actions at once; the cell-text box follows the
    // active cell's new content.
    e.Form.cxSSBook->Seleccionar_Celda(1, 0);
    // A2 is made active because the undo empties it, so the text box has to change from "2" to
    // nothing.
    QCOMPARE(e.Form.edTextoCelda->text(), "2");
    menu->popup(QPoint(0, 0));
    lista = e.Form.lstUndo;
    Raton(lista, 2, QEvent::MouseMove);
    Raton(lista, 2, QEvent::MouseButtonPress);
    QCOMPARE(l.Acciones_Deshacer().size(), 4);  // a press alone chooses nothing
    Raton(lista, 2, QEvent::MouseButtonRelease);
    QVERIFY(!menu->isVisible());
    QCOMPARE(l.Acciones_Deshacer().size(), 1);
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), "1");
    QVERIFY(l.Valor(0, 1, 0).Es_Vacio());
    QCOMPARE(e.Form.edTextoCelda->text(), QString());

    // The redo list counts and redoes the same way; the keyboard chooses too.
    QMenu* rehacer = e.Form.ComboRedo->menu();
    rehacer->popup(QPoint(0, 0));
    lista = e.Form.lstRedo;
    QCOMPARE(lista->Lineas(), 3);
    // Nothing is marked when the list opens, so the first Down marks one action and the second
    // marks two.
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Down);
    QCOMPARE(lista->Pie()->text(), "Redo 2 actions");
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(l.Acciones_Rehacer().size(), 1);
    QCOMPARE(Texto_Valor(l.Valor(0, 2, 0)), "3");
    // Redo goes from the oldest undone action forward: A2 and A3 are back while A4, the last one
    // written, still waits.
    QVERIFY(l.Valor(0, 3, 0).Es_Vacio());
    QVERIFY(e.Form.Modificada());
}

void tst_EditarHojaCalc::fuente_tahoma() {
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    tLibro& l = e.Form.Libro();
    QCOMPARE(l.Fuente_Defecto(), "Tahoma");
    QCOMPARE(e.Form.cbFuente->currentText(), "Tahoma");
    QCOMPARE(e.Form.seTamano->value(), 10);
    QCOMPARE(e.Form.cxSSBook->Fuente_Cabeceras().family(), "Tahoma");
    QCOMPARE(e.Form.cxSSBook->Fuente_Cabeceras().pointSize(), 8);
    // A new cell, even one given a format of its own, carries Tahoma into the file, and the
    // file's normal font is Tahoma too.
    l.Poner_Texto(0, 0, 0, "plain");
    l.Poner_Texto(0, 1, 0, "bold");
    // Changes the weight and nothing else, so the cell gets a style of its own that still has to
    // carry the default font and size.
    l.Cambiar_Estilo(0, tRango::Celda(1, 0), [](tEstiloCelda& s) { s.Estilo_Fuente = Fuente_Negrita; });
    const QString ruta = m_dir.filePath("tahoma.xls");
    QVERIFY(e.Form.Guardar_Fichero_En(ruta));
    tLibro leido;
    QString error;
    QVERIFY2(Leer_Libro_Xls_Fichero(ruta, leido, &error), qPrintable(error));
    QCOMPARE(leido.Fuente_Defecto(), "Tahoma");
    QCOMPARE(leido.Estilo_Celda(0, 0, 0).Fuente, "Tahoma");
    QCOMPARE(leido.Estilo_Celda(0, 1, 0).Fuente, "Tahoma");
    // The workbook keeps sizes in twentieths of a point: 200 is the 10 shown in the size box.
    QCOMPARE(leido.Estilo_Celda(0, 1, 0).Tamano, 200);
    // A new book keeps it; a file made elsewhere brings its own.
    e.Form.Nuevo();
    QCOMPARE(l.Fuente_Defecto(), "Tahoma");
    // A workbook made without the editor is written with Arial, so Tahoma is something the editor
    // sets. l still refers to the form's book after New and Open, which means the form refills the
    // same object and does not replace it.
    tLibro arial;
    arial.Poner_Texto(0, 0, 0, "x");
    QVERIFY(Escribir_Libro_Xls_Fichero(arial, m_dir.filePath("arial.xls"), &error));
    QVERIFY(e.Form.Abrir_Fichero(m_dir.filePath("arial.xls")));
    QCOMPARE(l.Fuente_Defecto(), "Arial");
}

// The 15000 cells make the load long enough to report more than ten steps.
void tst_EditarHojaCalc::panel_de_carga() {
    tLibro grande;
    for (int f = 0; f < 3000; ++f)
        for (int c = 0; c < 5; ++c) grande.Poner_Valor(0, f, c, tValor::De_Numero(f + c));
    QString error;
    const QString ruta = m_dir.filePath("large.xls");
    QVERIFY(Escribir_Libro_Xls_Fichero(grande, ruta, &error));
    tGrabadorAvisos avisos;
    tEditor e(1, nullptr, 0);
    QVERIFY(!e.Form.LoadingPanel->isVisible());
    // What the panel shows at each step of the load.
    QList<QPair<int, bool>> pasos;
    // Visibility is recorded inside the signal because the panel is hidden again by the time
    // Abrir_Fichero returns.
    connect(e.Form.Progress, &QProgressBar::valueChanged, &e.Form,
            [&](int v) { pasos << qMakePair(v, e.Form.LoadingPanel->isVisible()); });
    QVERIFY(e.Form.Abrir_Fichero(ruta));
    QVERIFY(pasos.size() > 10);
    QCOMPARE(pasos.constFirst(), qMakePair(0, true));
    QCOMPARE(pasos.constLast().first, 100);
    // Leaves out the first step, checked above, and the last, for which only the value 100 is
    // required. In between the panel has to be visible and the value has to rise each time.
    for (int i = 1; i + 1 < pasos.size(); ++i) {
        QVERIFY(pasos[i].second);  // shown all along the way
        QVERIFY(pasos[i].first > pasos[i - 1].first);
    }
    QVERIFY(!e.Form.LoadingPanel->isVisible());
    // The last cell is row 2999 plus column 4, 3003, so the sheet was read to its end.
    QCOMPARE(e.Form.Libro().Valor(0, 2999, 4).Numero, 3003.0);
    // A damaged file hides the panel too.
    QFile f(m_dir.filePath("damaged.xls"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // Closed before opening it in the editor, so the bytes are on disk and not still in the
    // buffer.
    f.close();
    QVERIFY(!e.Form.Abrir_Fichero(f.fileName()));
    QVERIFY(!e.Form.LoadingPanel->isVisible());
}


// The format toolbar shows the icon theme's pictures, not words ("B", "Left").
void tst_EditarHojaCalc::iconos_formato_data() {
    // Each string is both the row's name and the object name looked up with findChild, so renaming
    // an action in the form breaks its row.
    QTest::addColumn<QString>("Accion");
    for (const char* a : {"btnLeft", "btnCenter", "btnRight", "btnItalic", "btnBold", "btnUnderline", "btnStrikeout"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void tst_EditarHojaCalc::iconos_formato() {
    QFETCH(QString, Accion);
    // The form is built but not loaded through tEditor, so the icons have to be set by the
    // constructor.
    TFormEditarHojaCalc f;
    auto* a = f.findChild<QAction*>(Accion);
    QVERIFY(a);
    QVERIFY(!a->icon().isNull());
    // One picture shows the whole toolbar, so it is taken for the first row and not seven times.
    if (Accion == QLatin1String("btnLeft")) Capturar_Ventana(&f);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_EditarHojaCalc)
#include "tst_EditarHojaCalc.moc"
