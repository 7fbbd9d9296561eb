// Locations on a copy of the generated sample data: the tree never loops (the pure check, the
// post rule and the dialog's parent picker), the full name written before each post, the "add
// child" command, the carriage-return protocol of the code and name combos, the picker on its
// own cursor, and deleting a location that holds others (they move up, or nothing goes).
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "catalogues/reference/Soportes.h"
#include "catalogues/reference/Ubicaciones.h"
#include "data/ArbolUbicaciones.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/grid/TreeList.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/CrearDesdeLookup.h"
#include "shell/FormMdi.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
tDataset* Tabla() { return FormModuloDatos->TblUbicaciones; }
tConexion& Conexion() { return FormModuloDatos->TblUbicaciones->Database()->Conexion(); }

qint64 Id_De(const QString& Nombre) {
    return Conexion().Valor(QStringLiteral("SELECT Id FROM BdUbicaciones WHERE sNombre = ?"), {Nombre}).toLongLong();
}
QVariant Padre_De(const QString& Nombre) {
    return Conexion().Valor(QStringLiteral("SELECT pPadre FROM BdUbicaciones WHERE sNombre = ?"), {Nombre});
}
qint64 Anadir(const QString& Nombre, const QString& Codigo, qint64 Padre = 0) {
    tDataset* d = Tabla();
    if (!d->Active()) d->Open();
    d->Append();
    d->FieldByName("sNombre").SetValue(Nombre);
    if (!Codigo.isEmpty()) d->FieldByName("sCodigo").SetValue(Codigo);
    if (Padre > 0) d->FieldByName("pPadre").SetValue(Padre);
    d->Post();
    return Id_De(Nombre);
}
TFormEditarUbicacion* Dialogo(QWidget* W) { return qobject_cast<TFormEditarUbicacion*>(W); }
}  // namespace

class tst_Ubicaciones : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 0;
        Tabla()->Open();
    }
    void cleanup() {
        m_datos.reset();
        m_programa.reset();
    }

    // The pure check on a tree 1 > 2 > 3, 1 > 4, 5 apart, and 6 <-> 7 looping in old data.
    void padre_valido_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("padre");
        QTest::addColumn<bool>("valido");
        QTest::newRow("top level") << qint64(2) << qint64(0) << true;
        QTest::newRow("itself") << qint64(1) << qint64(1) << false;
        QTest::newRow("its child") << qint64(1) << qint64(2) << false;
        QTest::newRow("its grandchild") << qint64(1) << qint64(3) << false;
        QTest::newRow("a sibling") << qint64(2) << qint64(4) << true;
        QTest::newRow("another branch") << qint64(3) << qint64(5) << true;
        QTest::newRow("up to its grandparent") << qint64(3) << qint64(1) << true;
        QTest::newRow("a new location") << qint64(0) << qint64(3) << true;
        QTest::newRow("under a loop of old data") << qint64(5) << qint64(6) << false;
    }
    void padre_valido() {
        QFETCH(qint64, id);
        QFETCH(qint64, padre);
        QFETCH(bool, valido);
        const tPadresUbicaciones padres = {{2, 1}, {3, 2}, {4, 1}, {6, 7}, {7, 6}};
        QCOMPARE(Padre_Valido(padres, id, padre), valido);
    }

    // What the code and name combos hand over.
    void texto_combo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("nothing typed") << "\r" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("code combo") << "B12\r" << "B12" << "";
        QTest::newRow("name combo") << "\rAttic" << "" << "Attic";
        QTest::newRow("name with a blank") << "\rTop shelf" << "" << "Top shelf";
    }
    void texto_combo() {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        const tTextoComboUbicacion t = Interpretar_Texto_Combo_Ubicacion(texto);
        QCOMPARE(t.Codigo, codigo);
        QCOMPARE(t.Nombre, nombre);
    }

    // The full name is written before every post, with and without a code.
    void nombre_completo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("completo");
        QTest::newRow("with code") << "S2" << "Shelf / S2";
        QTest::newRow("without code") << "" << "Shelf / ";
    }
    void nombre_completo() {
        QFETCH(QString, codigo);
        QFETCH(QString, completo);
        const qint64 id = Anadir("Shelf", codigo);
        QCOMPARE(Conexion().Valor("SELECT sNombreCompleto FROM BdUbicaciones WHERE Id = ?", {id}).toString(), completo);
        // A later change of the code follows.
        QVERIFY(Tabla()->Locate("Id", {id}));
        Tabla()->Edit();
        Tabla()->FieldByName("sCodigo").SetValue("S9");
        Tabla()->Post();
        QCOMPARE(Conexion().Valor("SELECT sNombreCompleto FROM BdUbicaciones WHERE Id = ?", {id}).toString(),
                 QString("Shelf / S9"));
    }

    // Whatever writes pPadre (a dialog, the tree's drag and drop), a loop is never posted.
    void ciclo_rechazado_al_grabar_data() {
        QTest::addColumn<QString>("nuevo_padre");
        QTest::newRow("itself") << "Room";
        QTest::newRow("its child") << "Shelf";
        QTest::newRow("its grandchild") << "Box";
    }
    void ciclo_rechazado_al_grabar() {
        QFETCH(QString, nuevo_padre);
        const qint64 sala = Anadir("Room", "R");
        const qint64 estante = Anadir("Shelf", "S", sala);
        Anadir("Box", "B", estante);
        QVERIFY(Tabla()->Locate("Id", {sala}));
        Tabla()->Edit();
        Tabla()->FieldByName("pPadre").SetValue(Id_De(nuevo_padre));
        QVERIFY_THROWS_EXCEPTION(std::exception, Tabla()->Post());
        Tabla()->Cancel();
        QVERIFY(Padre_De("Room").isNull());
        // Moving it under a location outside its branch is fine.
        const qint64 otra = Anadir("Garage", "G");
        QVERIFY(Tabla()->Locate("Id", {sala}));
        Tabla()->Edit();
        Tabla()->FieldByName("pPadre").SetValue(otra);
        Tabla()->Post();
        QCOMPARE(Padre_De("Room").toLongLong(), otra);
    }

    // "Add child" on Room 1 (R1): the new location's dialog shows the parent's full name and the
    // new location hangs from it.
    void crear_hijo() {
        const qint64 sala = Anadir("Room 1", "R1");
        QVERIFY(Tabla()->Locate("Id", {sala}));
        TFormEditarUbicacion e;
        e.fCrearHijo = true;
        QString caption, padre;
        bool aceptar_vacio = true;
        Responder_Modal([&](QWidget* W) {
            TFormEditarUbicacion* f = Dialogo(W);
            caption = f->windowTitle();
            padre = f->edNivelPadre->text();
            aceptar_vacio = f->BtnAceptar->isEnabled();
            QTest::keyClicks(f->edNombre, "Top shelf");
            f->BtnAceptar->click();
        });
        e.Editar_Registro(TFormEditarUbicacion::meNuevo);
        QCOMPARE(caption, QString("New Location"));
        QCOMPARE(padre, QString("Room 1 / R1"));
        QVERIFY(!aceptar_vacio);
        QCOMPARE(Padre_De("Top shelf").toLongLong(), sala);
        // The request served that one command only.
        QVERIFY(!e.fCrearHijo);
    }

    // The dialog's parent picker: the location and its descendants cannot be chosen; another
    // location can; clearing the parent makes it a top-level one.
    void padre_en_el_dialogo() {
        const qint64 sala = Anadir("Room", "R");
        const qint64 estante = Anadir("Shelf", "S", sala);
        Anadir("Box", "B", estante);
        const qint64 garaje = Anadir("Garage", "");
        QVERIFY(Tabla()->Locate("Id", {sala}));
        TFormEditarUbicacion e;
        bool estante_elegible = true, caja_elegible = true, sala_elegible = true;
        QString mostrado, tras_limpiar;
        Responder_Modal([&](QWidget* W) {
            TFormEditarUbicacion* f = Dialogo(W);
            // A letter typed into the parent field opens the picker.
            Responder_Modal_De<TFormSelecUbicacion>([&](TFormSelecUbicacion* p) {
                auto elegible = [p](const QString& Nombre) {
                    QTreeWidgetItem* n = p->Nodo(Id_De(Nombre));
                    return n && (n->flags() & Qt::ItemIsSelectable);
                };
                sala_elegible = elegible("Room");
                estante_elegible = elegible("Shelf");
                caja_elegible = elegible("Box");
                p->DBTreeView->setCurrentItem(p->Nodo(garaje));
                p->BtnAceptar->click();
            });
            QTest::keyClick(f->edNivelPadre, Qt::Key_G);
            mostrado = f->edNivelPadre->text();
            f->BtnAceptar->click();
        });
        e.Editar_Registro(TFormEditarUbicacion::meEditar);
        QVERIFY(!sala_elegible);
        QVERIFY(!estante_elegible);
        QVERIFY(!caja_elegible);
        QCOMPARE(mostrado, QString("Garage / "));
        QCOMPARE(Padre_De("Room").toLongLong(), garaje);

        Responder_Modal([&](QWidget* W) {
            TFormEditarUbicacion* f = Dialogo(W);
            f->BtnLimpiarPadre->click();
            tras_limpiar = f->edNivelPadre->text();
            f->BtnAceptar->click();
        });
        QVERIFY(Tabla()->Locate("Id", {sala}));
        e.Editar_Registro(TFormEditarUbicacion::meEditar);
        QVERIFY(tras_limpiar.isEmpty());
        QVERIFY(Padre_De("Room").isNull());
    }

    // The picker reads on its own cursor, returns the chosen location, -1 when cancelled, and
    // cannot be accepted on an empty table.
    void selector_data() {
        QTest::addColumn<bool>("vacia");
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("chosen") << false << true;
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("empty table") << true << false;
    }
    void selector() {
        QFETCH(bool, vacia);
        QFETCH(bool, aceptar);
        if (vacia) {
            Conexion().Ejecutar("DELETE FROM BdUbicaciones");
            Tabla()->Refresh();
        }
        const qint64 antes = vacia ? 0 : Tabla()->FieldByName("Id").AsInteger();
        const qint64 estante = vacia ? 0 : Id_De("Living room top shelf");
        bool habilitado = true;
        int nodos = -1;
        Responder_Modal_De<TFormSelecUbicacion>([&](TFormSelecUbicacion* p) {
            habilitado = p->BtnAceptar->isEnabled();
            nodos = p->DBTreeView->topLevelItemCount();
            if (aceptar) {
                p->DBTreeView->setCurrentItem(p->Nodo(estante));
                p->BtnAceptar->click();
            } else {
                p->BtnCancelar->click();
            }
        });
        qint64 id = 0;
        QString nombre = "x";
        Seleccionar_Ubicacion(id, nombre);
        QCOMPARE(habilitado, !vacia);
        if (vacia) QCOMPARE(nodos, 0);
        else QCOMPARE(nodos, 2);  // the living room (with its shelf under it) and the study
        QCOMPARE(id, aceptar ? estante : qint64(-1));
        QCOMPARE(nombre, aceptar ? QString("Living room top shelf / LIV-1") : QString());
        // The window's cursor did not move.
        if (!vacia) QCOMPARE(Tabla()->FieldByName("Id").AsInteger(), antes);
    }

    // Deleting a location that holds others: Yes moves them to its parent (or the top level)
    // and deletes it; No deletes nothing. A location without children goes as usual.
    void borrar_con_hijos_data() {
        QTest::addColumn<QString>("borrar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<QString>("hijo");
        QTest::addColumn<QString>("nuevo_padre");  // of the child; empty: top level
        QTest::newRow("middle, moved up") << "Shelf" << true << "Box" << "Room";
        QTest::newRow("top, moved to the top level") << "Room" << true << "Shelf" << "";
        QTest::newRow("refused") << "Shelf" << false << "Box" << "Shelf";
    }
    void borrar_con_hijos() {
        QFETCH(QString, borrar);
        QFETCH(bool, respuesta);
        QFETCH(QString, hijo);
        QFETCH(QString, nuevo_padre);
        const qint64 sala = Anadir("Room", "R");
        const qint64 estante = Anadir("Shelf", "S", sala);
        Anadir("Box", "B", estante);
        const qint64 total = Conexion().Valor("SELECT COUNT(*) FROM BdUbicaciones").toLongLong();
        QVERIFY(Tabla()->Locate("Id", {Id_De(borrar)}));
        tGrabadorAvisos avisos({respuesta});
        TFormEditarUbicacion e;
        e.Editar_Registro(TFormEditarUbicacion::meBorrar);
        QCOMPARE(avisos.Avisos.size(), 1);
        QVERIFY(avisos.Textos.first().contains("contains another location"));
        QVERIFY(avisos.Textos.first().contains(borrar == "Room" ? "the top level" : "\"Room / R\""));
        QCOMPARE(Conexion().Valor("SELECT COUNT(*) FROM BdUbicaciones").toLongLong(), respuesta ? total - 1 : total);
        const QVariant p = Padre_De(hijo);
        if (nuevo_padre.isEmpty()) QVERIFY(p.isNull());
        else QCOMPARE(p.toLongLong(), Id_De(nuevo_padre));

        // A location without children: the usual confirmation only (off here), and it goes.
        QVERIFY(Tabla()->Locate("Id", {Id_De("Box")}));
        e.Editar_Registro(TFormEditarUbicacion::meBorrar);
        QCOMPARE(Id_De("Box"), qint64(0));
    }

    // Typing into a location combo that does not hold the text: the code combo opens a new
    // location with that code (accept off until a name is typed), the name combo one with that
    // name; the combo then shows the new location. A lone carriage return opens nothing.
    void crear_desde_combo_data() {
        QTest::addColumn<bool>("por_codigo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("nombre_final");
        QTest::newRow("code combo") << true << "B12" << "Basement";
        QTest::newRow("name combo") << false << "Attic" << "Attic";
    }
    void crear_desde_combo() {
        QFETCH(bool, por_codigo);
        QFETCH(QString, tecleado);
        QFETCH(QString, nombre_final);
        tTabla libro(*FormModuloDatos->DbBds, "TblLibroPrueba");
        libro.TableName = "BdLibros";
        libro.Open();
        libro.Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&libro);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pUbicacion");
        combo.SetListSource(FormModuloDatos->Fuente_Datos("DsUbicaciones"));
        Preparar_Lookup_Ubicacion(combo, por_codigo);
        TFormEditarUbicacion::Asignar_Crear_Desde_Combo(combo, por_codigo);
        QString nombre, codigo;
        bool aceptar_al_abrir = true;
        Responder_Modal([&](QWidget* W) {
            TFormEditarUbicacion* f = Dialogo(W);
            nombre = f->edNombre->text();
            codigo = f->edCodigo->text();
            aceptar_al_abrir = f->BtnAceptar->isEnabled();
            if (f->edNombre->text().isEmpty()) QTest::keyClicks(f->edNombre, nombre_final);
            f->BtnAceptar->click();
        });
        combo.lineEdit()->setText(tecleado);
        combo.Confirmar_Texto();
        QCOMPARE(codigo, por_codigo ? tecleado : QString());
        QCOMPARE(nombre, por_codigo ? QString() : tecleado);
        QCOMPARE(aceptar_al_abrir, !por_codigo);
        const qint64 id = Id_De(nombre_final);
        QVERIFY(id > 0);
        QCOMPARE(libro.FieldByName("pUbicacion").AsInteger(), id);
        libro.Cancel();

        // Nothing typed: no dialog.
        bool abierto = false;
        Responder_Modal([&](QWidget* W) { abierto = true; Dialogo(W)->reject(); }, 800);
        TFormEditarUbicacion::Crear_Desde_Combo(combo, "\r");
        QTest::qWait(1000);
        QVERIFY(!abierto);
    }
    // The tree window: three levels as a tree; a location dropped under another moves there;
    // under itself or its own child it is refused and nothing changes; "add child" puts the new
    // location under the focused one.
    void ventana_arbol() {
        Registrar_Soportes_Ubicaciones();
        const qint64 sala = Anadir("Room", "R");
        const qint64 estante = Anadir("Shelf", "S", sala);
        const qint64 caja = Anadir("Box", "B", estante);
        const qint64 estudio = Id_De("Study");
        std::unique_ptr<tFormMdi> f(tFormMdi::Crear(nullptr, 15, 0, true));
        auto* v = qobject_cast<TFormUbicaciones*>(f.get());
        QVERIFY(v);
        QCOMPARE(v->Dataset(), Tabla());
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        tTreeList* t = v->cxTreeList;
        QCOMPARE(t->ParentKey(caja).toLongLong(), estante);
        QCOMPARE(t->ParentKey(estante).toLongLong(), sala);
        QVERIFY(t->Expanded(sala));

        // Onto its own child or grandchild, or itself: refused.
        for (qint64 destino : {sala, estante, caja}) {
            QVERIFY(!v->cxTreeListDragOver(sala, destino));
            QVERIFY(!t->Mover_Nodo(sala, destino));
        }
        QVERIFY(Padre_De("Room").isNull());
        // Under another branch: moved and stored.
        QVERIFY(v->cxTreeListDragOver(estante, estudio));
        QVERIFY(t->Mover_Nodo(estante, estudio));
        QCOMPARE(Padre_De("Shelf").toLongLong(), estudio);
        QCOMPARE(t->ParentKey(estante).toLongLong(), estudio);

        // Add child on the box.
        QVERIFY(t->SetFocusedKey(caja));
        QVERIFY(v->AccCrearHijo->isEnabled());
        QString padre;
        Responder_Modal([&](QWidget* W) {
            TFormEditarUbicacion* e = Dialogo(W);
            padre = e->edNivelPadre->text();
            QTest::keyClicks(e->edNombre, "Envelope");
            e->BtnAceptar->click();
        });
        v->AccCrearHijo->trigger();
        QCOMPARE(padre, QString("Box / B"));
        QCOMPARE(Padre_De("Envelope").toLongLong(), caja);
        QTRY_VERIFY(t->HasNode(Id_De("Envelope")));
        QCOMPARE(t->ParentKey(Id_De("Envelope")).toLongLong(), caja);
        v->close();
    }
};

QTEST_MAIN(tst_Ubicaciones)
#include "tst_Ubicaciones.moc"
