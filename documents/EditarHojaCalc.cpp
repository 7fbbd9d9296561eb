// The spreadsheet editor.
#include "documents/EditarHojaCalc.h"

#include "documents/EditarHojaCalcHistoria.h"
#include "documents/EditarHojaCalcModif.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/TransaccionBd.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/LibroXls.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "shell/IconosPrograma.h"
#include "shell/UtilSistema.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cstring>

namespace {
// The editor that exists now, or null. The constructor sets it and the destructor clears it;
// Editar_Hoja_Calculo reads it to refuse a second window.
TFormEditarHojaCalc* g_instancia = nullptr;
const QString kFiltroXls = QStringLiteral("Microsoft Excel 97 and later (*.xls)");
constexpr int TAMANIO_COLOCACION = 17;

// Reads four bytes, lowest first, whatever the machine's own byte order. The bytes 2C 01 00 00
// give 300. Widening each byte to unsigned before the shift keeps a high top byte from shifting
// into the sign of an int.
int32_t Leer_Entero(const unsigned char* b) {
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
// The inverse of Leer_Entero. The shifts work on the unsigned value, so negative numbers survive
// the round trip: -1 is written as four FF bytes and read back as -1.
void Escribir_Entero(unsigned char* b, int32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A 24 x 24 picture of a border preset: a grey 3 x 3 grid with the preset's lines in black.
QIcon Icono_Bordes(int Item) {
    QPixmap px(24, 24);
    px.fill(Qt::white);
    QPainter p(&px);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int i = 3; i <= 21; i += 6) {
        p.drawLine(i, 3, i, 21);
        p.drawLine(3, i, 21, i);
    }
    // The same table that Aplicar_Bordes uses supplies the lines, so the picture cannot drift from
    // what the button does. Sides that are kept (-1) or cleared (0) are not drawn and stay grey.
    const tPreajusteBordes b = Preajuste_Bordes(Item);
    auto linea = [&p](int Estilo, QLine L) {
        if (Estilo <= 0) return;
        p.setPen(QPen(Qt::black, Estilo == Borde_Grueso ? 2 : 1));
        p.drawLine(L);
        // A double line gets a second stroke two pixels away: above it when the line is
        // horizontal, to its left when it is vertical. L.dx() is zero just for the vertical ones.
        if (Estilo == Borde_Doble) p.drawLine(L.translated(L.dx() ? QPoint(0, -2) : QPoint(-2, 0)));
    };
    linea(b.Lados[0], QLine(3, 3, 3, 21));
    linea(b.Lados[1], QLine(3, 3, 21, 3));
    linea(b.Lados[2], QLine(21, 3, 21, 21));
    linea(b.Lados[3], QLine(3, 21, 21, 21));
    if (b.Interior > 0) {
        linea(b.Interior, QLine(9, 3, 9, 21));
        linea(b.Interior, QLine(15, 3, 15, 21));
        linea(b.Interior, QLine(3, 9, 21, 9));
        linea(b.Interior, QLine(3, 15, 21, 15));
    }
    return QIcon(px);
}
}  // namespace

// ---- pure rules

QString Nombre_Seleccion_Hoja(const tRango& R) {
    // Gives the text for the selection box: one cell as "A1", a range as its two corners, "A1 x
    // B2".
    QString n = Nombre_Celda(R.Fila1, R.Columna1);
    if (!R.Es_Celda()) n += QStringLiteral(" x ") + Nombre_Celda(R.Fila2, R.Columna2);
    // Short names are pushed to the right with spaces, by length. "A1" has 2 characters and gets
    // 12 spaces; "A1 x B2" has 7 and gets 6; "AB12" with 4, or a range of 10 or more, is left as
    // it is. The result is for display and would have to be trimmed before being read as a cell
    // name.
    if (n.size() >= 2 && n.size() <= 3) n.prepend(QString(12, QLatin1Char(' ')));
    else if (n.size() >= 7 && n.size() <= 9) n.prepend(QString(6, QLatin1Char(' ')));
    return n;
}

// Gives the lines of a border preset. Lados runs left, top, right, bottom, and Interior is the
// lines between cells. -1 leaves a line as it is, 0 removes it, and a positive number is the style
// to write. Preset 2, for instance, puts style 1 on top and style 5 below, and leaves the left,
// right and inner lines alone. The position in the table is also the button's position in the
// borders menu, so reordering it changes what the buttons do.
tPreajusteBordes Preajuste_Bordes(int Item) {
    constexpr int K = -1;  // keep
    static const tPreajusteBordes tabla[12] = {
        {{0, 0, 0, 0}, 0},   {{K, K, K, 6}, K}, {{K, 1, K, 5}, K}, {{K, K, K, 1}, K},
        {{K, K, K, 5}, K},   {{1, 1, 1, 1}, 1}, {{1, K, K, K}, K}, {{K, 1, K, 1}, K},
        {{1, 1, 1, 1}, K},   {{K, K, 1, K}, K}, {{K, 1, K, 6}, K}, {{5, 5, 5, 5}, K},
    };
    // An unknown preset changes nothing: every line is "keep".
    if (Item < 0 || Item > 11) return {{K, K, K, K}, K};
    return tabla[Item];
}

// Builds the text of a summary formula. Tipo is the position in the list of functions and must
// follow the order of the summary menu in Crear_Barra_Formato. Tipo 1 over A1 to B3 gives
// "=AVERAGE(A1:B3)"; a single cell gives "=SUM(A1)" with no colon. A Tipo outside 0 to 4 gives a
// null string.
QString Formula_Resumen(int Tipo, const tRango& R, bool R1C1) {
    static const char* nombres[5] = {"SUM", "AVERAGE", "COUNT", "MAX", "MIN"};
    if (Tipo < 0 || Tipo > 4) return QString();
    auto nombre = [R1C1](int f, int c) { return R1C1 ? Nombre_Celda_R1C1(f, c) : Nombre_Celda(f, c); };
    QString rango = nombre(R.Fila1, R.Columna1);
    if (!R.Es_Celda()) rango += QLatin1Char(':') + nombre(R.Fila2, R.Columna2);
    return QStringLiteral("=%1(%2)").arg(QLatin1String(nombres[Tipo]), rango);
}

// Composes the window title. For a record's sheet with caption "Budget" it reads "Edit spreadsheet
// [Budget]", or "View spreadsheet [Budget]" when read-only; for a disk sheet saved as a.xls it
// reads "Edit spreadsheet file Budget [a.xls]". Read-only shows only in the first form. Either
// form gains " (modified)" at the end.
QString Titulo_Editor_Hoja(bool Con_Tabla, bool Solo_Lectura, const QString& Caption, const QString& Fichero,
                           bool Modificada) {
    QString t;
    if (Con_Tabla) {
        t = Solo_Lectura ? QStringLiteral("View spreadsheet") : QStringLiteral("Edit spreadsheet");
        if (!Caption.isEmpty()) t += QStringLiteral(" [%1]").arg(Caption);
    } else {
        t = QStringLiteral("Edit spreadsheet file");
        if (!Caption.isEmpty()) t += QLatin1Char(' ') + Caption;
        if (!Fichero.isEmpty()) t += QStringLiteral(" [%1]").arg(QFileInfo(Fichero).fileName());
    }
    if (Modificada) t += QStringLiteral(" (modified)");
    return t;
}

// Composes the report's title. A record's sheet goes by its caption. A disk sheet goes by its file
// name first and by the caption only while it has no file, the reverse of giving both as the
// window title does.
QString Titulo_Informe_Hoja(bool Con_Tabla, const QString& Caption, const QString& Fichero) {
    if (Con_Tabla)
        return Caption.isEmpty() ? QStringLiteral("Spreadsheet") : QStringLiteral("Spreadsheet [%1]").arg(Caption);
    if (!Fichero.isEmpty()) return QStringLiteral("Spreadsheet file [%1]").arg(QFileInfo(Fichero).fileName());
    if (!Caption.isEmpty()) return QStringLiteral("Spreadsheet file [%1]").arg(Caption);
    return QStringLiteral("Spreadsheet file");
}

// Decides which commands are available. Modes 1 and 2 allow editing; any other mode only shows the
// sheet. Saving to the known file is for disk sheets: a record's sheet is stored through Save and
// Close, so Guardar stays off when there is a table.
tEstadoAccionesHoja Estado_Acciones_Hoja(int Modo, bool Con_Tabla, bool Modificada, bool Area) {
    tEstadoAccionesHoja e;
    e.Editable = Modo == 1 || Modo == 2;
    e.Salvar_Cerrar = e.Editable && Modificada;
    e.Guardar = !Con_Tabla && Modificada;
    e.Quitar_Area = Area;
    return e;
}

// A sheet that cannot be edited never counts as modified, even when a caller passes true. That
// lets the file methods mark the sheet without looking at the mode, and keeps reject from asking
// about changes in a view-only window.
bool Queda_Modificada(bool Flag, int Modo) { return Flag && (Modo == 1 || Modo == 2); }

// Unpacks the view options from eight bytes. The first says whether the rest was ever stored; when
// it is 0 the other bytes are not read and the structure keeps its own defaults. The order of the
// bytes must match Escribir_Config_Vista_Hoja, since records already stored use it.
tConfigVistaHoja Leer_Config_Vista_Hoja(const unsigned char* b) {
    tConfigVistaHoja c;
    c.Guardada = b[0] != 0;
    if (!c.Guardada) return c;
    c.Buffer = b[1];
    c.XP = b[2];
    c.Pestanas = b[3];
    c.Rejilla = b[4];
    c.Cabeceras = b[5];
    c.Formulas = b[6];
    c.Calculo_Automatico = b[7];
    return c;
}

void Escribir_Config_Vista_Hoja(const tConfigVistaHoja& c, unsigned char* b) {
    // Marks the record as stored. The reader takes any value other than 0 as yes.
    b[0] = 255;
    b[1] = c.Buffer;
    b[2] = c.XP;
    b[3] = c.Pestanas;
    b[4] = c.Rejilla;
    b[5] = c.Cabeceras;
    b[6] = c.Formulas;
    b[7] = c.Calculo_Automatico;
}

// Unpacks the window placement from 17 bytes: the state in byte 0, then left, top, width and
// height as four-byte integers at offsets 1, 5, 9 and 13. The integers are not aligned, which is
// why they are assembled byte by byte.
tColocacionHoja Leer_Colocacion_Hoja(const unsigned char* b) {
    return {b[0], Leer_Entero(b + 1), Leer_Entero(b + 5), Leer_Entero(b + 9), Leer_Entero(b + 13)};
}

void Escribir_Colocacion_Hoja(const tColocacionHoja& c, unsigned char* b) {
    b[0] = uint8_t(c.Estado);
    Escribir_Entero(b + 1, c.Izquierda);
    Escribir_Entero(b + 5, c.Arriba);
    Escribir_Entero(b + 9, c.Ancho);
    Escribir_Entero(b + 13, c.Alto);
}

// ---- the window

bool Editar_Hoja_Calculo(int Id_Usuario, const QString& Caption, tRepositorioEstilos* Estilos,
                         std::function<QString()> Texto_Cabecera, std::function<QString()> Texto_Pie, int Modo,
                         tDataset* Tabla, int Funcion, int Registro) {
    // The answer is the same false as for a window that was cancelled, so the caller cannot tell
    // the two apart.
    if (g_instancia) return false;
    TFormEditarHojaCalc editor;
    // The fields are filled before exec because FormShow reads them: Modo decides what is enabled
    // and Tabla whether a record is loaded. The table is used until the window closes, so it must
    // outlive this call.
    editor.Caption = Caption;
    editor.Modo = Modo;
    editor.Tabla = Tabla;
    editor.Funcion = Funcion;
    editor.Registro = Registro;
    Preparar_cxSpreadSheet(editor.cxSSBook, &editor, Id_Usuario, Caption, Estilos,
                           editor.findChild<tImpresoraInforme*>(QStringLiteral("dxPrinter")), Texto_Cabecera,
                           Texto_Pie);
    return editor.exec() == QDialog::Accepted;
}

TFormEditarHojaCalc* TFormEditarHojaCalc::Instancia() { return g_instancia; }

// The book is made before Crear_Componentes, which reads its default font, hands it to the view
// and connects to its signals. The book and the printer belong to the window and go with it.
TFormEditarHojaCalc::TFormEditarHojaCalc(QWidget* Padre) : tFormBaseDialogo(Padre) {
    // The window's texts are the sheet's own English words.
    fIgnorarIdioma = true;
    // Its placement lives in the options record, not in the windows file.
    fSinPosicionGuardada = true;
    iContextoAyuda = 47030;
    setObjectName(QStringLiteral("FormEditarHojaCalc"));
    g_instancia = this;
    m_libro = new tLibro(this);
    m_libro->Poner_Limite_Historia(100);
    // New cells are written in Tahoma; where it is not installed the screen shows the closest
    // sans font, while the name stays in the book and so in the files it writes.
    m_libro->Poner_Fuente_Defecto(QStringLiteral("Tahoma"), 200);
    // Editar_Hoja_Calculo finds the printer by this object name, so renaming it here alone would
    // make that search return null.
    m_impresora = new tImpresoraInforme(this);
    m_impresora->setObjectName(QStringLiteral("dxPrinter"));
    Crear_Componentes();
    Preparar_Formulario();
}

TFormEditarHojaCalc::~TFormEditarHojaCalc() {
    // The comparison protects the pointer of another editor, should one have been built after this
    // one.
    if (g_instancia == this) g_instancia = nullptr;
}

// Builds the window from the inside out: first the actions, since menus, bars and wiring share
// them; then the menus and bars, the sheet view, the loading panel and the pop-up menus; and last
// the connections, which need the view, the book and the actions to exist.
void TFormEditarHojaCalc::Crear_Componentes() {
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 300);
    resize(1000, 700);
    // Each action is also added to the window itself, so its shortcut works even when the action
    // sits in no visible menu or bar. The object name is kept apart from the text shown.
    auto accion = [this](const char* Nombre, const QString& Texto, const QList<QKeySequence>& Teclas = {}) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        a->setShortcuts(Teclas);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    // The starting state is set here, before any handler is connected, so it sets off nothing.
    auto marca = [](QAction* a, bool On) {
        a->setCheckable(true);
        a->setChecked(On);
        return a;
    };
    actCut = accion("actCut", QStringLiteral("Cut"), {QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence::Cut});
    actCopy = accion("actCopy", QStringLiteral("Copy"), {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence::Copy});
    actPaste = accion("actPaste", QStringLiteral("Paste"), {QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence::Paste});
    actUndo = accion("actUndo", QStringLiteral("Undo"), {QKeySequence::Undo});
    actRedo = accion("actRedo", QStringLiteral("Redo"), {QKeySequence::Redo});
    AccCerrar = accion("AccCerrar", QStringLiteral("&Close"), {QKeySequence(Qt::CTRL | Qt::Key_F4)});
    AccCerrar->setToolTip(QStringLiteral("Close the window"));
    AccSalvarCerrar = accion("AccSalvarCerrar", QStringLiteral("&Save and Close"));
    AccSalvarCerrar->setToolTip(QStringLiteral("Save the spreadsheet and close the window"));
    AccNuevo = accion("dxBarButton25", QStringLiteral("New "));
    AccAbrir = accion("mnuFileOpen", QStringLiteral("Open spreadsheet file..."), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    AccGuardar = accion("mnuFileSave", QStringLiteral("Save spreadsheet"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    AccGuardarComo = accion("mnuFileSaveAs", QStringLiteral("Save spreadsheet as..."));
    AccPaginaSetup = accion("mnuPageSetup", QStringLiteral("Print Set&up..."));
    AccPonerArea = accion("mnuSetPrintArea", QStringLiteral("Set Print &Area"));
    AccQuitarArea = accion("mnuClearPrintArea", QStringLiteral("&Clear Print Area"));
    AccVistaPrevia = accion("mnuPreview", QStringLiteral("Print Preview"));
    AccImprimir = accion("mnuPrint", QStringLiteral("&Print..."));
    AccBorrarCeldas = accion("mnuDeleteCells", QStringLiteral("Delete cells"));
    AccInsertarCeldas = accion("mnuInsertCells", QStringLiteral("Insert cells"));
    AccCalculoAuto = marca(accion("mnuAutoCalc", QStringLiteral("Automatic calculation")), true);
    AccRecalcular = accion("mnuRecalc", QStringLiteral("Recalculate formulas "), {QKeySequence(Qt::Key_F9)});
    AccInsCeldas = accion("mnuInsCells", QStringLiteral("Cells..."));
    AccInsFila = accion("mnuInsRow", QStringLiteral("Row"));
    AccInsColumna = accion("mnuInsColumn", QStringLiteral("Column"));
    AccNuevaHoja = accion("mnuNewSheet", QStringLiteral("New sheet"));
    AccBuffer = marca(accion("mnuBuffered", QStringLiteral("Buffered paint")), true);
    AccXP = marca(accion("mnuBeveled", QStringLiteral("Beveled Look and Feel")), true);
    AccCabeceras = marca(accion("mnuShowHeaders", QStringLiteral("Show headers")), true);
    AccRejilla = marca(accion("mnuShowGrid", QStringLiteral("Show grid")), true);
    AccPestanas = marca(accion("mnuShowCaptions", QStringLiteral("Show captions")), true);
    AccFormulas = marca(accion("mnuShowFormulas", QStringLiteral("Show formulas")), false);
    AccR1C1 = marca(accion("mnuR1C1", QStringLiteral("R1C1Reference style")), false);
    AccR1C1->setVisible(false);
    AccInsertarHoja = accion("mnuInsertSheet", QStringLiteral("&Insert new sheet"));
    AccRenombrarHoja = accion("mnuRenameSheet", QStringLiteral("&Rename current sheet"));
    AccBorrarHoja = accion("mnuDeleteSheet", QStringLiteral("&Delete current sheet"));
    AccFormatoCeldas = accion("mnuFormatCells", QStringLiteral("Format cells..."));
    AccCombinarCentrar = accion("mnuMergeCenter", QStringLiteral("Merge and center"));
    AccSepararCeldas = accion("mnuSplitCells", QStringLiteral("Split cells"));
    AccOcultar = accion("mnuHide", QStringLiteral("Hide"));
    AccMostrar = accion("mnuShow", QStringLiteral("Show"));

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    capa->setMenuBar(MainMenu);
    QMenu* archivo = MainMenu->addMenu(QStringLiteral("File"));
    archivo->addActions({AccAbrir, AccGuardar, AccGuardarComo, AccSalvarCerrar});
    archivo->addSeparator();
    archivo->addAction(AccPaginaSetup);
    QMenu* area = archivo->addMenu(QStringLiteral("Prin&t Area"));
    area->addActions({AccPonerArea, AccQuitarArea});
    archivo->addActions({AccVistaPrevia, AccImprimir});
    archivo->addSeparator();
    archivo->addAction(AccCerrar);
    QMenu* edicion = MainMenu->addMenu(QStringLiteral("Edit"));
    edicion->addActions({actCut, actCopy, actPaste});
    edicion->addSeparator();
    edicion->addActions({actUndo, actRedo});
    edicion->addSeparator();
    edicion->addActions({AccBorrarCeldas, AccInsertarCeldas});
    edicion->addSeparator();
    edicion->addActions({AccCalculoAuto, AccRecalcular});
    QMenu* insertar = MainMenu->addMenu(QStringLiteral("Insert"));
    insertar->addActions({AccInsCeldas, AccInsFila, AccInsColumna});
    insertar->addSeparator();
    insertar->addAction(AccNuevaHoja);
    QMenu* config = MainMenu->addMenu(QStringLiteral("Configuration"));
    config->addActions({AccBuffer, AccXP});
    config->addSeparator();
    config->addActions({AccCabeceras, AccRejilla, AccPestanas, AccFormulas, AccR1C1});

    tbStandard = new QToolBar(QStringLiteral("Standard"), this);
    tbStandard->setObjectName(QStringLiteral("Standard"));
    tbStandard->setIconSize(QSize(16, 16));
    tbStandard->addActions({AccNuevo, AccAbrir, AccGuardar});
    tbStandard->addSeparator();
    tbStandard->addAction(AccVistaPrevia);
    tbStandard->addSeparator();
    // Makes a split button: its face undoes or redoes one step and its arrow opens the list of
    // steps. The menu starts empty and is filled on aboutToShow, because the history may have
    // changed since it was last opened. With no steps there is no list and nothing to focus.
    auto historia = [this](const char* Nombre, QAction* Accion, bool Deshacer) {
        auto* b = new QToolButton(tbStandard);
        b->setObjectName(QLatin1String(Nombre));
        b->setDefaultAction(Accion);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        auto* m = new QMenu(b);
        b->setMenu(m);
        connect(m, &QMenu::aboutToShow, this, [this, m, Deshacer] {
            if (tListaHistoriaHoja* l = Llenar_Historia(m, Deshacer)) l->setFocus();
        });
        tbStandard->addWidget(b);
        return b;
    };
    ComboUndo = historia("ComboUndo", actUndo, true);
    ComboRedo = historia("ComboRedo", actRedo, false);
    tbStandard->addSeparator();
    for (QAction* a : {AccSalvarCerrar, AccCerrar}) {
        auto* b = new QToolButton(tbStandard);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tbStandard->addWidget(b);
    }
    Crear_Barra_Formato();

    tbInfo = new QToolBar(QStringLiteral("Spreadsheet information"), this);
    tbInfo->setObjectName(QStringLiteral("SpreadSheetInformation"));
    edSeleccion = new QLineEdit(QStringLiteral("A1"), tbInfo);
    edSeleccion->setObjectName(QStringLiteral("edSeleccion"));
    edSeleccion->setToolTip(QStringLiteral("Selection cells"));
    edSeleccion->setReadOnly(true);
    edSeleccion->setFixedWidth(150);
    tbInfo->addWidget(edSeleccion);
    auto* etiqueta = new QLabel(QStringLiteral(" Cell &text  = "), tbInfo);
    tbInfo->addWidget(etiqueta);
    edTextoCelda = new QLineEdit(tbInfo);
    edTextoCelda->setObjectName(QStringLiteral("edTextoCelda"));
    etiqueta->setBuddy(edTextoCelda);
    tbInfo->addWidget(edTextoCelda);

    // The bars are added in the order in which they appear, from top to bottom, above the sheet.
    for (QToolBar* b : {tbStandard, tbFormat, tbInfo}) capa->addWidget(b);
    cxSSBook = new tVistaHoja(this);
    cxSSBook->setObjectName(QStringLiteral("cxSSBook"));
    cxSSBook->Poner_Libro(m_libro);
    cxSSBook->Poner_Fuente_Cabeceras(QFont(QStringLiteral("Tahoma"), 8));
    capa->addWidget(cxSSBook, 1);
    LoadingPanel = new QWidget(this);
    LoadingPanel->setObjectName(QStringLiteral("LoadingPanel"));
    auto* capaCarga = new QHBoxLayout(LoadingPanel);
    capaCarga->addWidget(new QLabel(QStringLiteral("Loading file"), LoadingPanel));
    Progress = new QProgressBar(LoadingPanel);
    Progress->setObjectName(QStringLiteral("Progress"));
    capaCarga->addWidget(Progress, 1);
    LoadingPanel->hide();
    capa->addWidget(LoadingPanel);

    // The pop-up menus.
    SheetPopupMenu = new QMenu(this);
    SheetPopupMenu->setObjectName(QStringLiteral("SheetPopupMenu"));
    SheetPopupMenu->addActions({AccFormatoCeldas, AccCombinarCentrar, AccSepararCeldas});
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addActions({actCut, actCopy, actPaste});
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addActions({AccInsertarCeldas, AccBorrarCeldas});
    SheetPopupMenu->addSeparator();
    MenuFilas = SheetPopupMenu->addMenu(QStringLiteral("Row"));
    MenuFilas->setObjectName(QStringLiteral("MenuFilas"));
    MenuColumnas = SheetPopupMenu->addMenu(QStringLiteral("Columns"));
    MenuColumnas->setObjectName(QStringLiteral("MenuColumnas"));
    // Puts a spin box inside a menu by wrapping it in a QWidgetAction. Filas chooses between the
    // default row height and the default column width of the active sheet.
    auto giro = [this](QMenu* Menu, const char* Nombre, const QString& Texto, int Min, int Max, bool Filas) {
        auto* w = new QWidget(Menu);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(24, 2, 4, 2);
        l->addWidget(new QLabel(Texto, w));
        auto* s = new QSpinBox(w);
        s->setObjectName(QLatin1String(Nombre));
        s->setRange(Min, Max);
        l->addWidget(s);
        auto* wa = new QWidgetAction(Menu);
        wa->setDefaultWidget(w);
        Menu->addAction(wa);
        // The value is read again on each opening, since the user may have changed sheets. Heights
        // are kept in units of which 15 make one step of the box, so a default of 255 shows as 17.
        // Widths are shown as stored.
        connect(Menu, &QMenu::aboutToShow, this, [this, s, Filas] {
            const tFormaHoja& f = m_libro->Hoja(cxSSBook->Hoja()).Forma;
            QSignalBlocker b(s);
            s->setValue(Filas ? f.Alto_Defecto / 15 : f.Ancho_Defecto);
        });
        // editingFinished comes with Enter or when the box loses the focus, so a half-typed number
        // is not applied. A height is multiplied back by 15, and the sheet is marked modified only
        // if the book reports true.
        connect(s, &QSpinBox::editingFinished, this, [this, s, Filas] {
            const int h = cxSSBook->Hoja();
            if (Filas ? m_libro->Poner_Alto_Defecto(h, s->value() * 15) : m_libro->Poner_Ancho_Defecto(h, s->value()))
                Marcar_Modificada(true);
        });
    };
    giro(MenuFilas, "seAltoFila", QStringLiteral("Default row height    "), 1, 409, true);
    QAction* ocultarFilas = MenuFilas->addAction(QStringLiteral("Hide rows"));
    QAction* mostrarFilas = MenuFilas->addAction(QStringLiteral("Unhide rows"));
    giro(MenuColumnas, "seAnchoColumna", QStringLiteral("Default column width"), 1, 255, false);
    QAction* ocultarColumnas = MenuColumnas->addAction(QStringLiteral("Hide columns"));
    QAction* mostrarColumnas = MenuColumnas->addAction(QStringLiteral("Unhide columns"));
    SheetPopupMenu->addActions({AccOcultar, AccMostrar});
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(AccCerrar);
    CaptionBarPopupMenu = new QMenu(this);
    CaptionBarPopupMenu->setObjectName(QStringLiteral("CaptionBarPopupMenu"));
    CaptionBarPopupMenu->addActions({AccInsertarHoja, AccRenombrarHoja, AccBorrarHoja});

    // ---- wiring
    connect(cxSSBook, &tVistaHoja::Menu_Celdas, this, [this](const QPoint& p) { SheetPopupMenu->popup(p); });
    connect(cxSSBook, &tVistaHoja::Menu_Pestanas, this, [this](const QPoint& p) { CaptionBarPopupMenu->popup(p); });
    // Goes through the action and not straight to the dialog, so a request from the view is
    // ignored while renaming is disabled, as it is in a view-only window.
    connect(cxSSBook, &tVistaHoja::Renombrar_Pedido, AccRenombrarHoja, &QAction::trigger);
    connect(cxSSBook, &tVistaHoja::Seleccion_Cambiada, this, &TFormEditarHojaCalc::Seguir_Seleccion);
    // The print area is cells of one sheet and would point at the wrong ones on another, so it is
    // dropped. The selection is refreshed from a zero timer, that is, after the code that raised
    // this signal has returned.
    connect(cxSSBook, &tVistaHoja::Hoja_Activa_Cambiada, this, [this] {
        Quitar_Area_Impresion();
        QTimer::singleShot(0, this, &TFormEditarHojaCalc::Refrescar_Seleccion);
    });
    connect(m_libro, &tLibro::Progreso, this, &TFormEditarHojaCalc::Mostrar_Progreso);
    // This is where most edits become "modified": Formato_Celdas, for one, changes the book and
    // leaves the marking to this signal. Code that touches the history without changing the user's
    // work must set m_silencioHistoria around it. Undoing a change also counts as modifying, so
    // undoing back to the start does not clear the mark.
    connect(m_libro, &tLibro::Historia_Cambiada, this, [this] {
        if (m_mostrada && !m_silencioHistoria) Marcar_Modificada(true);
        actUndo->setEnabled(!m_libro->Acciones_Deshacer().isEmpty() && Es_Editable());
        actRedo->setEnabled(!m_libro->Acciones_Rehacer().isEmpty() && Es_Editable());
        // An undo or redo changes cells under the selection: the bars show what they hold now.
        if (m_mostrada && !m_actualizando) Seguir_Seleccion();
    });
    connect(actCut, &QAction::triggered, cxSSBook, &tVistaHoja::Cortar);
    connect(actCopy, &QAction::triggered, cxSSBook, &tVistaHoja::Copiar);
    connect(actPaste, &QAction::triggered, cxSSBook, &tVistaHoja::Pegar);
    connect(actUndo, &QAction::triggered, this, [this] { m_libro->Deshacer(); });
    connect(actRedo, &QAction::triggered, this, [this] { m_libro->Rehacer(); });
    connect(AccCerrar, &QAction::triggered, this, &TFormEditarHojaCalc::reject);
    connect(AccSalvarCerrar, &QAction::triggered, this, &TFormEditarHojaCalc::AccSalvarCerrarExecute);
    connect(AccNuevo, &QAction::triggered, this, &TFormEditarHojaCalc::Nuevo);
    connect(AccAbrir, &QAction::triggered, this, &TFormEditarHojaCalc::Abrir_Fichero_Dialogo);
    connect(AccGuardar, &QAction::triggered, this, [this] { Guardar_Fichero(false); cxSSBook->setFocus(); });
    connect(AccGuardarComo, &QAction::triggered, this, [this] { Guardar_Fichero(true); cxSSBook->setFocus(); });
    connect(AccPaginaSetup, &QAction::triggered, this, [this] { Dialogo_Pagina_Hoja(this, m_pagina); });
    connect(AccPonerArea, &QAction::triggered, this, &TFormEditarHojaCalc::Poner_Area_Impresion);
    connect(AccQuitarArea, &QAction::triggered, this, &TFormEditarHojaCalc::Quitar_Area_Impresion);
    // Preview and printing share this call and differ in one flag. The area is passed as null when
    // none is set, so the rectangle left in m_area is not used by mistake.
    auto informe = [this](bool Imprimir) {
        Informe_Hoja_Calculo(cxSSBook, Titulo_Informe(), m_hayArea ? &m_area : nullptr, m_pagina.Vertical, Imprimir);
    };
    connect(AccVistaPrevia, &QAction::triggered, this, [informe] { informe(false); });
    connect(AccImprimir, &QAction::triggered, this, [informe] { informe(true); });
    // Asks how the cells should shift and passes the dialog's mode on; a cancelled dialog changes
    // nothing. Inserting a row or a column needs no question and calls Insertar_Celdas directly.
    auto celdas = [this](bool Insertar) {
        TFormEditarHojaCalcModif d(this);
        if (!d.Ejecutar(Insertar)) return;
        Insertar ? Insertar_Celdas(d.Modo) : Borrar_Celdas(d.Modo);
    };
    connect(AccInsertarCeldas, &QAction::triggered, this, [celdas] { celdas(true); });
    connect(AccBorrarCeldas, &QAction::triggered, this, [celdas] { celdas(false); });
    connect(AccInsCeldas, &QAction::triggered, this, [celdas] { celdas(true); });
    connect(AccInsFila, &QAction::triggered, this, [this] { Insertar_Celdas(dcFilas_Enteras); });
    connect(AccInsColumna, &QAction::triggered, this, [this] { Insertar_Celdas(dcColumnas_Enteras); });
    auto nuevaHoja = [this] {
        // A failure (too many sheets) leaves the book as it was; nothing to tell.
        if (m_libro->Anadir_Hoja()) {
            // A new sheet goes to the end, so its index is the new count less one: with three
            // sheets before, it is 3. The book and the tab bar are both told.
            m_libro->Poner_Hoja_Activa(m_libro->Hojas() - 1);
            cxSSBook->Pestanas()->setCurrentIndex(m_libro->Hojas() - 1);
            Marcar_Modificada(true);
            Refrescar_Seleccion();
        }
    };
    connect(AccNuevaHoja, &QAction::triggered, this, nuevaHoja);
    connect(AccInsertarHoja, &QAction::triggered, this, nuevaHoja);
    connect(AccRenombrarHoja, &QAction::triggered, this, [this] {
        if (Dialogo_Renombrar_Hoja(this, *m_libro, cxSSBook->Hoja())) Marcar_Modificada(true);
    });
    connect(AccBorrarHoja, &QAction::triggered, this, [this] {
        if (m_libro->Borrar_Hoja(cxSSBook->Hoja())) Marcar_Modificada(true);
    });
    connect(AccFormatoCeldas, &QAction::triggered, this, [this] {
        if (Dialogo_Formato_Celdas(this, *m_libro, cxSSBook->Hoja(), cxSSBook->Seleccion())) Marcar_Modificada(true);
        Seguir_Seleccion();
    });
    connect(AccCombinarCentrar, &QAction::triggered, this, [this] {
        // Begin and end join the merge and the centring into one entry in the history, so a single
        // undo takes back both. Centring is written to the top-left cell of the selection alone,
        // and only when the merge succeeded.
        m_libro->Comenzar_Accion(QStringLiteral("Merge cells"));
        if (m_libro->Combinar(cxSSBook->Hoja(), cxSSBook->Seleccion()))
            m_libro->Cambiar_Estilo(cxSSBook->Hoja(), tRango::Celda(cxSSBook->Seleccion().Fila1, cxSSBook->Seleccion().Columna1),
                                    [](tEstiloCelda& e) { e.Horizontal = tAlineacionH::Centro; });
        m_libro->Terminar_Accion();
        Marcar_Modificada(true);
    });
    connect(AccSepararCeldas, &QAction::triggered, this, [this] {
        if (m_libro->Separar(cxSSBook->Hoja(), cxSSBook->Seleccion())) Marcar_Modificada(true);
    });
    connect(ocultarFilas, &QAction::triggered, this, [this] { Ocultar(true, false, true); });
    connect(mostrarFilas, &QAction::triggered, this, [this] { Ocultar(true, false, false); });
    connect(ocultarColumnas, &QAction::triggered, this, [this] { Ocultar(false, true, true); });
    connect(mostrarColumnas, &QAction::triggered, this, [this] { Ocultar(false, true, false); });
    connect(AccOcultar, &QAction::triggered, this, [this] { if (!m_actualizando) Ocultar(true, true, true); });
    connect(AccMostrar, &QAction::triggered, this, [this] { if (!m_actualizando) Ocultar(true, true, false); });
    // Connected to toggled, so it also runs when Leer_Config sets the tick. The viewport is
    // repainted because the figures on screen may now differ.
    connect(AccCalculoAuto, &QAction::toggled, this, [this](bool On) {
        m_libro->Poner_Calculo_Automatico(On);
        cxSSBook->viewport()->update();
    });
    connect(AccRecalcular, &QAction::triggered, this, [this] {
        // With automatic calculation on, the book keeps the formulas up to date itself, so F9 has
        // work to do only when it is off.
        if (m_libro->Calculo_Automatico()) return;
        m_libro->Recalcular();
        cxSSBook->viewport()->update();
    });
    connect(AccXP, &QAction::toggled, cxSSBook, &tVistaHoja::Poner_Estilo_XP);
    connect(AccBuffer, &QAction::toggled, cxSSBook, &tVistaHoja::Poner_Pintado_Buffer);
    connect(AccPestanas, &QAction::toggled, cxSSBook, &tVistaHoja::Mostrar_Pestanas);
    connect(AccR1C1, &QAction::toggled, this, [this](bool On) { cxSSBook->Poner_R1C1(On); cxSSBook->viewport()->update(); });
    // Writes the grid, header and formula options into each sheet of the book, not just the active
    // one, so the look stays the same when the user changes sheets.
    auto vista = [this] {
        // The view options are how the user looks at the book, not a change of it.
        const bool silencio = m_silencioHistoria;
        // The history is silenced so that these writes do not mark the sheet as modified. The
        // read-only state is lifted for the loop so the options can also be changed in a view-only
        // window. Both are put back to what they were, not to fixed values.
        m_silencioHistoria = true;
        const bool soloLectura = m_libro->Solo_Lectura();
        Hoja_Calculo_Solo_Lectura(*m_libro, false);
        for (int h = 0; h < m_libro->Hojas(); ++h)
            m_libro->Poner_Opciones_Vista(h, AccRejilla->isChecked(), AccCabeceras->isChecked(), AccFormulas->isChecked());
        Hoja_Calculo_Solo_Lectura(*m_libro, soloLectura);
        m_silencioHistoria = silencio;
        cxSSBook->viewport()->update();
    };
    // Connected to triggered, which comes from the user and not from setChecked. Loading a file
    // sets the grid tick from the file, and with toggled that would write the current options over
    // each of its sheets.
    for (QAction* a : {AccRejilla, AccCabeceras, AccFormulas}) connect(a, &QAction::triggered, this, vista);
    // textEdited comes from the user's typing and not from setText, so filling the box in
    // Seguir_Seleccion does not write to the cell. Each keystroke goes into the top-left cell of
    // the selection, which is the cell whose text the box shows.
    connect(edTextoCelda, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        if (m_actualizando || !Es_Editable()) return;
        m_libro->Poner_Texto(cxSSBook->Hoja(), cxSSBook->Seleccion().Fila1, cxSSBook->Seleccion().Columna1, Texto);
    });
    connect(edTextoCelda, &QLineEdit::editingFinished, this, [this] {
        if (m_actualizando || !Es_Editable()) return;
        const tRango s = cxSSBook->Seleccion();
        // The text has normally been written already, key by key. Comparing first avoids writing
        // the same text again when the box merely loses the focus.
        if (m_libro->Texto_Edicion(cxSSBook->Hoja(), s.Fila1, s.Columna1) != edTextoCelda->text())
            m_libro->Poner_Texto(cxSSBook->Hoja(), s.Fila1, s.Columna1, edTextoCelda->text());
        cxSSBook->viewport()->update();
    });
}

// Builds the format bar. Starting values are set before the signals are connected: the sheet view
// does not exist yet when this runs, and Formato_Celdas needs it. The handlers reach the view
// through the window later, when the user acts.
void TFormEditarHojaCalc::Crear_Barra_Formato() {
    tbFormat = new QToolBar(QStringLiteral("Format"), this);
    tbFormat->setObjectName(QStringLiteral("Format"));
    cbFuente = new QFontComboBox(tbFormat);
    cbFuente->setObjectName(QStringLiteral("cbFuente"));
    cbFuente->setToolTip(QStringLiteral("Font list"));
    Mostrar_Fuente(m_libro->Fuente_Defecto());
    tbFormat->addWidget(cbFuente);
    BtnColor = new QToolButton(tbFormat);
    BtnColor->setObjectName(QStringLiteral("BtnColor"));
    BtnColor->setToolTip(QStringLiteral("Font color"));
    BtnColor->setText(QStringLiteral("A"));
    tbFormat->addWidget(BtnColor);
    seTamano = new QSpinBox(tbFormat);
    seTamano->setObjectName(QStringLiteral("seTamano"));
    seTamano->setToolTip(QStringLiteral("Font size"));
    seTamano->setRange(1, 99);
    seTamano->setValue(10);
    tbFormat->addWidget(seTamano);
    tbFormat->addSeparator();
    // Creates a checkable button and stores it in the member passed by reference, so the same
    // lambda serves alignment and font style. The long text becomes the tooltip and the short one
    // the label.
    auto boton = [this](QAction*& A, const char* Nombre, const QString& Texto, const QString& Corto, const char* Icono) {
        A = new QAction(Icono_Programa(QLatin1String(Icono)), Corto, this);
        A->setObjectName(QLatin1String(Nombre));
        A->setToolTip(Texto);
        A->setCheckable(true);
        tbFormat->addAction(A);
    };
    boton(AccAlIzq, "btnLeft", QStringLiteral("Left align"), QStringLiteral("Left"), "format-justify-left");
    boton(AccAlCentro, "btnCenter", QStringLiteral("Center align"), QStringLiteral("Center"), "format-justify-center");
    boton(AccAlDer, "btnRight", QStringLiteral("Right align"), QStringLiteral("Right"), "format-justify-right");
    tbFormat->addSeparator();
    boton(AccCursiva, "btnItalic", QStringLiteral("Italic font"), QStringLiteral("I"), "format-text-italic");
    boton(AccNegrita, "btnBold", QStringLiteral("Bold font"), QStringLiteral("B"), "format-text-bold");
    boton(AccSubrayado, "btnUnderline", QStringLiteral("UnderLine"), QStringLiteral("U"), "format-text-underline");
    boton(AccTachado, "btnStrikeout", QStringLiteral("Strikeout"), QStringLiteral("S"), "format-text-strikethrough");
    tbFormat->addSeparator();
    BtnResumen = new QToolButton(tbFormat);
    BtnResumen->setObjectName(QStringLiteral("BtnResumen"));
    BtnResumen->setToolTip(QStringLiteral("Summary Information"));
    BtnResumen->setText(QStringLiteral("\u03A3"));
    BtnResumen->setPopupMode(QToolButton::MenuButtonPopup);
    auto* resumen = new QMenu(BtnResumen);
    const QString nombres[5] = {QStringLiteral("&Sum"), QStringLiteral("&Average"), QStringLiteral("&Count"),
                                QStringLiteral("&Max"), QStringLiteral("M&in")};
    // The position i is the Tipo that Formula_Resumen expects, so this list and its function names
    // must keep the same order.
    for (int i = 0; i < 5; ++i) connect(resumen->addAction(nombres[i]), &QAction::triggered, this, [this, i] { Resumen(i); });
    BtnResumen->setMenu(resumen);
    connect(BtnResumen, &QToolButton::clicked, this, [this] { Resumen(0); });
    tbFormat->addWidget(BtnResumen);
    BtnBordes = new QToolButton(tbFormat);
    BtnBordes->setObjectName(QStringLiteral("BtnBordes"));
    BtnBordes->setToolTip(QStringLiteral("Borders"));
    BtnBordes->setIcon(Icono_Bordes(8));
    BtnBordes->setCheckable(true);
    pmBorders = new QMenu(this);
    pmBorders->setObjectName(QStringLiteral("pmBorders"));
    auto* rejilla = new QWidget(pmBorders);
    auto* capa = new QGridLayout(rejilla);
    capa->setSpacing(1);
    capa->setContentsMargins(2, 2, 2, 2);
    // One button per preset, four to a row: preset 6 lands in row 1, column 2, counting from 0.
    // The number i is passed on to Aplicar_Bordes as it is.
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(rejilla);
        b->setObjectName(QStringLiteral("BtnBorde%1").arg(i));
        b->setIcon(Icono_Bordes(i));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] {
            // A click on a widget placed inside a menu does not close the menu, so it is closed by
            // hand before the borders are applied.
            pmBorders->close();
            Aplicar_Bordes(i);
        });
        capa->addWidget(b, i / 4, i % 4);
    }
    auto* wa = new QWidgetAction(pmBorders);
    wa->setDefaultWidget(rejilla);
    pmBorders->addAction(wa);
    connect(BtnBordes, &QToolButton::clicked, this, [this] {
        // The button is held down while its menu is open. exec returns when the menu closes,
        // whether or not a preset was picked, and the button is released then.
        BtnBordes->setChecked(true);
        pmBorders->exec(QCursor::pos());
        BtnBordes->setChecked(false);
    });
    tbFormat->addWidget(BtnBordes);
    tbFormat->addSeparator();
    AccOrdenAsc = tbFormat->addAction(QStringLiteral("Sort A-Z"));
    AccOrdenAsc->setObjectName(QStringLiteral("btnSortAsc"));
    AccOrdenAsc->setToolTip(QStringLiteral("Sort Ascending"));
    AccOrdenDesc = tbFormat->addAction(QStringLiteral("Sort Z-A"));
    AccOrdenDesc->setObjectName(QStringLiteral("btnSortDesc"));
    AccOrdenDesc->setToolTip(QStringLiteral("Sort Descending"));
    AccCombinar = tbFormat->addAction(QStringLiteral("Merge"));
    AccCombinar->setObjectName(QStringLiteral("btnMerge"));
    AccCombinar->setToolTip(QStringLiteral("Merge cells"));
    AccSeparar = tbFormat->addAction(QStringLiteral("Split"));
    AccSeparar->setObjectName(QStringLiteral("btnSplit"));
    AccSeparar->setToolTip(QStringLiteral("Split merged cells"));

    connect(cbFuente, &QFontComboBox::currentFontChanged, this, [this](const QFont& F) {
        Formato_Celdas([F](tEstiloCelda& e) { e.Fuente = F.family(); }, QStringLiteral("Font change"));
    });
    // Sizes are stored in twentieths of a point, so 12 in the box is written as 240. The signal
    // also fires when Seguir_Seleccion shows another cell's size; Formato_Celdas drops that case.
    connect(seTamano, &QSpinBox::valueChanged, this, [this](int v) {
        Formato_Celdas([v](tEstiloCelda& e) { e.Tamano = v * 20; }, QStringLiteral("Font change"));
    });
    connect(BtnColor, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Qt::black, this);
        // An invalid colour means that the dialog was cancelled.
        if (!c.isValid()) return;
        // Cells hold an index into the book's palette and not a free colour, so the nearest entry
        // is used and the result may differ slightly from the one picked. The mask removes the
        // alpha byte: opaque black, FF000000, becomes 0.
        const uint16_t indice = uint16_t(m_libro->Paleta().Mas_Cercano(c.rgb() & 0xFFFFFF));
        Formato_Celdas([indice](tEstiloCelda& e) { e.Color = indice; }, QStringLiteral("Font change"));
    });
    const std::pair<QAction*, tAlineacionH> alineaciones[3] = {
        {AccAlIzq, tAlineacionH::Izquierda}, {AccAlCentro, tAlineacionH::Centro}, {AccAlDer, tAlineacionH::Derecha}};
    for (const auto& [a, al] : alineaciones) {
        const tAlineacionH alineacion = al;
        QAction* accion = a;
        // The three buttons exclude one another by hand. Setting each by comparison also keeps the
        // clicked one down when it was already down, since a click would otherwise release it.
        // setChecked does not emit triggered, so this does not call itself.
        connect(a, &QAction::triggered, this, [this, accion, alineacion] {
            if (m_actualizando) return;
            for (QAction* o : {AccAlIzq, AccAlCentro, AccAlDer}) o->setChecked(o == accion);
            Formato_Celdas([alineacion](tEstiloCelda& e) { e.Horizontal = alineacion; }, QStringLiteral("Alignment change"));
        });
    }
    const std::pair<QAction*, uint8_t> bits[4] = {
        {AccCursiva, Fuente_Cursiva}, {AccNegrita, Fuente_Negrita}, {AccSubrayado, Fuente_Subrayada}, {AccTachado, Fuente_Tachada}};
    for (const auto& [a, b] : bits) {
        const uint8_t bit = b;
        // Sets or clears one bit in each cell's own style. Making a mixed selection bold therefore
        // keeps italics where they were. toggled also fires when the buttons are updated for a new
        // selection, and the guard in Formato_Celdas stops that from reaching the cells.
        connect(a, &QAction::toggled, this, [this, bit](bool On) {
            Formato_Celdas([bit, On](tEstiloCelda& e) { e.Estilo_Fuente = On ? (e.Estilo_Fuente | bit) : (e.Estilo_Fuente & ~bit); },
                           QStringLiteral("Font change"));
        });
    }
    // The selection says which cells are sorted and the active column says by which values, so
    // moving the active cell within the same selection changes the result.
    connect(AccOrdenAsc, &QAction::triggered, this, [this] {
        m_libro->Ordenar(cxSSBook->Hoja(), cxSSBook->Seleccion(), cxSSBook->Columna_Activa(), true);
    });
    connect(AccOrdenDesc, &QAction::triggered, this, [this] {
        m_libro->Ordenar(cxSSBook->Hoja(), cxSSBook->Seleccion(), cxSSBook->Columna_Activa(), false);
    });
    connect(AccCombinar, &QAction::triggered, this, [this] {
        if (!m_actualizando) m_libro->Combinar(cxSSBook->Hoja(), cxSSBook->Seleccion());
    });
    connect(AccSeparar, &QAction::triggered, this, [this] {
        if (!m_actualizando) m_libro->Separar(cxSSBook->Hoja(), cxSSBook->Seleccion());
    });
}

void TFormEditarHojaCalc::Mostrar_Fuente(const QString& Fuente) {
    // This can emit currentFontChanged. When the font comes from a selected cell, m_actualizando
    // is set at that moment and keeps the signal from restyling the cells.
    cbFuente->setCurrentFont(QFont(Fuente));
    // a font that is not installed is still the cell's: its name is shown, not the stand-in's
    if (cbFuente->currentText().compare(Fuente, Qt::CaseInsensitive) != 0) cbFuente->setEditText(Fuente);
}

// The common way for the format bar to change the selected cells. It does nothing while
// Seguir_Seleccion is filling the bar or when the sheet is not editable, so the handlers need not
// test either. The change is a function applied to a cell's style, which lets a handler touch one
// property and keep the others. Accion is the name given to the book for the step.
void TFormEditarHojaCalc::Formato_Celdas(const std::function<void(tEstiloCelda&)>& Cambio, const QString& Accion) {
    if (m_actualizando || !Es_Editable()) return;
    m_libro->Cambiar_Estilo(cxSSBook->Hoja(), cxSSBook->Seleccion(), Cambio, Accion);
    cxSSBook->viewport()->update();
}

// Hides or shows the rows, the columns or both that the selection spans. Both go into one history
// action, so one undo brings them back together. The sheet is marked modified if at least one of
// the two calls reports true.
void TFormEditarHojaCalc::Ocultar(bool Filas, bool Columnas, bool Ocultar_) {
    const tRango s = cxSSBook->Seleccion();
    const int h = cxSSBook->Hoja();
    m_libro->Comenzar_Accion(Ocultar_ ? QStringLiteral("Hide") : QStringLiteral("Unhide"));
    bool hecho = false;
    if (Filas) hecho |= m_libro->Ocultar_Filas(h, s.Fila1, s.Fila2, Ocultar_);
    if (Columnas) hecho |= m_libro->Ocultar_Columnas(h, s.Columna1, s.Columna2, Ocultar_);
    m_libro->Terminar_Accion();
    if (hecho) Marcar_Modificada(true);
}

// Refills an undo or redo menu just before it opens and returns the list in it, or null when there
// is nothing to undo or redo.
tListaHistoriaHoja* TFormEditarHojaCalc::Llenar_Historia(QMenu* Menu, bool Deshacer) {
    // The list is made anew each time, so the menu lays itself out for its new lines.
    Menu->clear();
    // A reference to the member, so that the assignments below reach lstUndo or lstRedo. Clearing
    // the menu deleted the old list along with the action that held it, so the pointer is reset at
    // once and does not dangle if the method returns early.
    tListaHistoriaHoja*& lista = Deshacer ? lstUndo : lstRedo;
    lista = nullptr;
    const QStringList acciones = Deshacer ? m_libro->Acciones_Deshacer() : m_libro->Acciones_Rehacer();
    if (acciones.isEmpty()) return nullptr;
    lista = new tListaHistoriaHoja(Deshacer, Menu);
    // Up to 25 steps are listed, taken from the front of the book's list. Older ones become
    // reachable once these have been undone.
    lista->Llenar(acciones.mid(0, 25));
    auto* wa = new QWidgetAction(Menu);
    wa->setDefaultWidget(lista);
    Menu->addAction(wa);
    // Acciones is how many steps the user marked, and the book takes them back or repeats them in
    // one call. The menu is closed first and the focus returns to the sheet afterwards.
    connect(lista, &tListaHistoriaHoja::Elegidas, this, [this, Menu, Deshacer](int Acciones) {
        Menu->close();
        Deshacer ? m_libro->Deshacer(Acciones) : m_libro->Rehacer(Acciones);
        cxSSBook->viewport()->update();
        cxSSBook->setFocus();
    });
    connect(lista, &tListaHistoriaHoja::Cerrar, Menu, &QMenu::close);
    return lista;
}

// Applies the stored view options, if there are any and the user wants parameters remembered.
// Otherwise the ticks stay as Crear_Componentes set them.
void TFormEditarHojaCalc::Leer_Config() {
    const tConfigVistaHoja c = Leer_Config_Vista_Hoja(Opciones.ConfigHojaCalculo.b);
    if (!c.Guardada || !Opciones.fRecordarParametros) return;
    AccBuffer->setChecked(c.Buffer);
    AccXP->setChecked(c.XP);
    AccPestanas->setChecked(c.Pestanas);
    AccRejilla->setChecked(c.Rejilla);
    // Grid, headers and formulas are only ticked here, because their handler listens to triggered.
    // FormShow writes them into the sheets right after this method.
    AccCabeceras->setChecked(c.Cabeceras);
    AccFormulas->setChecked(c.Formulas);
    AccCalculoAuto->setChecked(c.Calculo_Automatico);
    // Called outright because setChecked emits toggled only when the tick changes. An option whose
    // stored value equals the initial tick would otherwise not reach the view or the book.
    cxSSBook->Poner_Pintado_Buffer(c.Buffer);
    cxSSBook->Poner_Estilo_XP(c.XP);
    cxSSBook->Mostrar_Pestanas(c.Pestanas);
    m_libro->Poner_Calculo_Automatico(c.Calculo_Automatico);
}

// Stores the view options and the placement without looking at whether the user wants them
// remembered; that is decided when they are read.
void TFormEditarHojaCalc::Guardar_Config() {
    tConfigVistaHoja c;
    c.Buffer = AccBuffer->isChecked();
    c.XP = AccXP->isChecked();
    c.Pestanas = AccPestanas->isChecked();
    c.Rejilla = AccRejilla->isChecked();
    c.Cabeceras = AccCabeceras->isChecked();
    c.Formulas = AccFormulas->isChecked();
    c.Calculo_Automatico = AccCalculoAuto->isChecked();
    Escribir_Config_Vista_Hoja(c, Opciones.ConfigHojaCalculo.b);
    // The old placement is read first and then updated, so a window closed while maximized keeps
    // its last normal rectangle. If 100, 50, 1000, 700 was stored, those numbers stay and only the
    // state becomes 2; the next show can then restore both the maximized window and the size
    // beneath it.
    tColocacionHoja p = Leer_Colocacion_Hoja(Opciones.EstadoHojaCalculo.b);
    p.Estado = isMaximized() ? 2 : 0;
    if (!isMaximized() && !isMinimized()) {
        const QRect g = geometry();
        p.Izquierda = g.x();
        p.Arriba = g.y();
        p.Ancho = g.width();
        p.Alto = g.height();
    }
    Escribir_Colocacion_Hoja(p, Opciones.EstadoHojaCalculo.b);
}

// Prepares the window on showing it, in an order that matters: placement, stored options, options
// into the sheets, and then a clean history and clean flags. m_mostrada is set last, since until
// then history changes do not mark the sheet and Habilitar_Acciones_Hoja does its initial part.
void TFormEditarHojaCalc::FormShow() {
    const tColocacionHoja p = Leer_Colocacion_Hoja(Opciones.EstadoHojaCalculo.b);
    // A record that was never filled has no width or height, so their sum tells whether there is a
    // placement to use.
    if (Opciones.fRecordarPosiciones && p.Ancho + p.Alto > 0) {
        setGeometry(p.Izquierda, p.Arriba, p.Ancho, p.Alto);
        if (p.Estado == 2) setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        Ajustar_Formulario_Monitor(this, 90);
    }
    Leer_Config();
    // The view options apply to every sheet the book shows.
    m_silencioHistoria = true;
    for (int h = 0; h < m_libro->Hojas(); ++h)
        m_libro->Poner_Opciones_Vista(h, AccRejilla->isChecked(), AccCabeceras->isChecked(), AccFormulas->isChecked());
    m_libro->Limpiar_Historia();
    m_silencioHistoria = false;
    m_modificada = false;
    m_contenido = false;
    Actualizar_Titulo();
    Habilitar_Acciones_Hoja();
    // The record is loaded from a zero timer, after the showing code has returned, so that the
    // window can appear before a long load. A disk sheet has nothing to load and just refreshes
    // the bars.
    if (Tabla)
        QTimer::singleShot(0, this, &TFormEditarHojaCalc::Cargar_Hoja_Registro);
    else
        Refrescar_Seleccion();
    cxSSBook->setFocus();
    m_mostrada = true;
}

void TFormEditarHojaCalc::Cargar_Hoja_Registro() {
    // Only modes 0 and 1 read the stored sheet. Mode 2 is editable too but starts from the empty
    // book.
    if (!Tabla || (Modo != 0 && Modo != 1)) return;
    m_silencioHistoria = true;
    const bool cargada = Cargar_Hoja_Calculo(*m_libro, Tabla, Funcion, Registro, QString());
    m_silencioHistoria = false;
    if (cargada) {
        // The tick follows the grid setting of the sheet just loaded. Since setChecked does not
        // emit triggered, nothing is written back to the book.
        AccRejilla->setChecked(m_libro->Hoja(cxSSBook->Hoja()).Forma.Mostrar_Rejilla);
        // A loaded record starts as unmodified. If the load failed, the flags, title and selection
        // stay as they were.
        Marcar_Modificada(false);
        Refrescar_Seleccion();
    }
}

// Shows the progress of a load or a save as the book reports it. The first value under 100 brings
// the panel up, later ones move the bar, and 100 or more hides the panel again. A negative value
// counts as 0.
void TFormEditarHojaCalc::Mostrar_Progreso(int Porcentaje) {
    if (Porcentaje >= 100) {
        Progress->setValue(100);
        LoadingPanel->hide();
        return;
    }
    if (!LoadingPanel->isVisible()) {
        LoadingPanel->show();
        Progress->setValue(0);
        // the load holds the event loop: the panel is laid out and painted here and now
        if (layout()) layout()->activate();
        LoadingPanel->repaint();
    }
    Progress->setValue(std::max(0, Porcentaje));
    // repaint draws at once, whereas update would wait for the event loop, which does not run
    // during the load.
    Progress->repaint();
}

// The single place that changes the mark along with what depends on it, the title and the
// commands. Code that sets m_modificada directly, as FormShow does, has to refresh both itself.
void TFormEditarHojaCalc::Marcar_Modificada(bool Flag) {
    m_modificada = Queda_Modificada(Flag, Modo);
    // m_contenido is raised here but not lowered: saving to disk clears m_modificada, while this
    // flag stays. Nuevo and Abrir_Fichero_Dialogo ask on this flag, and reject asks on
    // m_modificada.
    if (m_modificada) m_contenido = true;
    Actualizar_Titulo();
    Habilitar_Acciones_Hoja();
}

void TFormEditarHojaCalc::Actualizar_Titulo() {
    setWindowTitle(Titulo_Editor_Hoja(Tabla != nullptr, m_libro->Solo_Lectura() || !Es_Editable(), Caption, m_fichero,
                                      m_modificada));
}

// Brings the commands into line with the state. The first three depend on the modification and the
// print area and are set on each call; the rest depends on the mode alone and is settled once,
// before the window is shown.
void TFormEditarHojaCalc::Habilitar_Acciones_Hoja() {
    const tEstadoAccionesHoja e = Estado_Acciones_Hoja(Modo, Tabla != nullptr, m_modificada, m_hayArea);
    AccSalvarCerrar->setEnabled(e.Salvar_Cerrar);
    AccGuardar->setEnabled(e.Guardar);
    AccQuitarArea->setEnabled(e.Quitar_Area);
    // After the first show, the undo and redo actions are kept up to date by the Historia_Cambiada
    // handler.
    if (m_mostrada) return;
    for (QAction* a : {AccNuevo, AccAbrir, actUndo, actRedo, AccBorrarCeldas, AccInsertarCeldas, AccInsCeldas, AccInsFila,
                       AccInsColumna, AccNuevaHoja, AccInsertarHoja, AccRenombrarHoja, AccBorrarHoja, AccOcultar,
                       AccMostrar, AccFormatoCeldas, AccCombinarCentrar, AccSepararCeldas, MenuFilas->menuAction(),
                       MenuColumnas->menuAction()})
        a->setEnabled(e.Editable);
    // Cut and paste would change a read-only book: the book refuses, and so do the commands.
    actCut->setEnabled(e.Editable);
    actPaste->setEnabled(e.Editable);
    // Saving under another name does not change the sheet, so it is offered in a view-only window
    // as well.
    AccGuardarComo->setEnabled(true);
    ComboUndo->setEnabled(e.Editable);
    ComboRedo->setEnabled(e.Editable);
    if (!e.Editable) {
        tbFormat->setEnabled(false);
        tbInfo->setEnabled(false);
    }
    actUndo->setEnabled(e.Editable && !m_libro->Acciones_Deshacer().isEmpty());
    actRedo->setEnabled(e.Editable && !m_libro->Acciones_Rehacer().isEmpty());
    // The book itself is locked too, so a change that reaches it by another way than these
    // commands is also refused.
    Hoja_Calculo_Solo_Lectura(*m_libro, !e.Editable);
}

// Steps away from the active cell and back, so the selection really changes and the bars are
// filled again even though it ends on the same cell. The position is read first because the step
// changes it. A selection of several cells shrinks to the active one.
void TFormEditarHojaCalc::Refrescar_Seleccion() {
    const int f = cxSSBook->Fila_Activa(), c = cxSSBook->Columna_Activa();
    cxSSBook->Mover_Celda_Activa(1, 0);
    cxSSBook->Seleccionar_Celda(f, c);
}

// Shows the style and text of the selection's top-left cell in the bars. m_actualizando is raised
// throughout, because setting these widgets emits the same signals as the user's own changes;
// without it, moving to a cell would write that cell's font and size over the whole selection.
void TFormEditarHojaCalc::Seguir_Seleccion() {
    m_actualizando = true;
    const tRango s = cxSSBook->Seleccion();
    const int h = cxSSBook->Hoja();
    const tEstiloCelda& e = m_libro->Estilo_Celda(h, s.Fila1, s.Columna1);
    // All three are released first, so a cell with some other alignment, such as the general one,
    // leaves none of them pressed.
    for (QAction* a : {AccAlIzq, AccAlCentro, AccAlDer}) a->setChecked(false);
    Mostrar_Fuente(e.Fuente);
    // Turns twentieths of a point into whole points, dropping the fraction: 210 shows as 10. The
    // cell keeps its 210, since showing a size does not write it. The lower limit is the smallest
    // size the box accepts.
    seTamano->setValue(std::max(1, e.Tamano / 20));
    // Only indexes inside the palette's range are looked up; any other colour index is shown as
    // black.
    const QColor color = e.Color >= Primer_Color_Paleta && e.Color < Primer_Color_Paleta + Colores_Paleta
                             ? QColor(QRgb(m_libro->Paleta().Color(e.Color)))
                             : QColor(Qt::black);
    BtnColor->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(color.name()));
    AccNegrita->setChecked(e.Estilo_Fuente & Fuente_Negrita);
    AccCursiva->setChecked(e.Estilo_Fuente & Fuente_Cursiva);
    AccTachado->setChecked(e.Estilo_Fuente & Fuente_Tachada);
    AccSubrayado->setChecked(e.Estilo_Fuente & Fuente_Subrayada);
    if (e.Horizontal == tAlineacionH::Izquierda) AccAlIzq->setChecked(true);
    if (e.Horizontal == tAlineacionH::Centro) AccAlCentro->setChecked(true);
    if (e.Horizontal == tAlineacionH::Derecha) AccAlDer->setChecked(true);
    edTextoCelda->setText(m_libro->Texto_Edicion(h, s.Fila1, s.Columna1, AccR1C1->isChecked()));
    edSeleccion->setText(Nombre_Seleccion_Hoja(s));
    m_actualizando = false;
}

// Writes a summary formula in the row just below the selection, in its last column. With A1 to B3
// selected, Tipo 0 puts =SUM(A1:B3) in B4.
void TFormEditarHojaCalc::Resumen(int Tipo) {
    if (!Es_Editable()) return;
    const tRango s = cxSSBook->Seleccion();
    // Rows count from 0, so the last one is Max_Filas_Hoja - 1. A selection that reaches it has no
    // row below, and nothing is written.
    if (s.Fila2 + 1 >= Max_Filas_Hoja) return;
    m_libro->Poner_Formula(cxSSBook->Hoja(), s.Fila2 + 1, s.Columna2, Formula_Resumen(Tipo, s, AccR1C1->isChecked()));
    cxSSBook->viewport()->update();
}

// Applies a border preset to the selection as one history action. Each side is written to a strip
// of cells, which may be a single one, and lines marked as "keep" are skipped.
void TFormEditarHojaCalc::Aplicar_Bordes(int Item) {
    if (!Es_Editable()) return;
    const tPreajusteBordes b = Preajuste_Bordes(Item);
    const tRango s = cxSSBook->Seleccion();
    const int h = cxSSBook->Hoja();
    m_libro->Comenzar_Accion(QStringLiteral("Borders change"));
    auto lado = [&](const tRango& R, int Lado, int Estilo) {
        // A style of none is only written by the preset that clears every line.
        if (Estilo < 0 || (Estilo == 0 && Item != 0)) return;
        m_libro->Cambiar_Estilo(h, R, [Lado, Estilo](tEstiloCelda& e) { e.Bordes[Lado] = uint8_t(Estilo); });
    };
    if (b.Interior >= 0) {
        // A line between two cells belongs to both, so it is written twice: as the right side of
        // the cell before it and the left side of the cell after it. For columns 0 to 2 that means
        // the right sides of 0 and 1 and the left sides of 1 and 2. A selection one column wide
        // has no such line.
        if (s.Columna2 > s.Columna1) {
            lado({s.Fila1, s.Columna1, s.Fila2, s.Columna2 - 1}, Lado_Derecho, b.Interior);
            lado({s.Fila1, s.Columna1 + 1, s.Fila2, s.Columna2}, Lado_Izquierdo, b.Interior);
        }
        // The same for rows: the lower side of each row but the last, and the upper side of each
        // row but the first.
        if (s.Fila2 > s.Fila1) {
            lado({s.Fila1, s.Columna1, s.Fila2 - 1, s.Columna2}, Lado_Inferior, b.Interior);
            lado({s.Fila1 + 1, s.Columna1, s.Fila2, s.Columna2}, Lado_Superior, b.Interior);
        }
    }
    // The outline goes on the outermost cells of the selection. The neighbours outside it are not
    // touched.
    lado({s.Fila1, s.Columna1, s.Fila2, s.Columna1}, Lado_Izquierdo, b.Lados[0]);
    lado({s.Fila1, s.Columna1, s.Fila1, s.Columna2}, Lado_Superior, b.Lados[1]);
    lado({s.Fila1, s.Columna2, s.Fila2, s.Columna2}, Lado_Derecho, b.Lados[2]);
    lado({s.Fila2, s.Columna1, s.Fila2, s.Columna2}, Lado_Inferior, b.Lados[3]);
    m_libro->Terminar_Accion();
    Marcar_Modificada(true);
    cxSSBook->viewport()->update();
}

// The cells dialog's shift modes are the book's own, by number.
static_assert(int(dcFila) == int(dsHorizontal) && int(dcColumna) == int(dsVertical) &&
              int(dcColumnas_Enteras) == int(dsColumnas) && int(dcFilas_Enteras) == int(dsFilas));

void TFormEditarHojaCalc::Insertar_Celdas(int Modo_) { Mover_Celdas(Modo_, true); }

void TFormEditarHojaCalc::Borrar_Celdas(int Modo_) { Mover_Celdas(Modo_, false); }

// Inserts or deletes cells at the selection and carries the print area along. It returns false,
// after showing the book's reason, if the book refuses, for which case the area stays as it was.
bool TFormEditarHojaCalc::Mover_Celdas(int Modo_, bool Insertar) {
    if (!Es_Editable()) return false;
    const tRango s = cxSSBook->Seleccion();
    const int h = cxSSBook->Hoja();
    // A plain conversion is enough because the assertion above ties the two numberings together.
    const tDesplazamiento modo = tDesplazamiento(Modo_);
    // The print area is the report's, not the book's, but it covers cells of this sheet: it
    // follows them in the same history action, so undo puts it back too.
    const bool habia = m_hayArea;
    const tRango antes = m_area;
    tRango despues = m_area;
    // The new position is worked out before the book changes, from the selection as it is now.
    // queda tells whether an area remains after the move; it is false from the start when none was
    // set.
    const bool queda = habia && tMovimientoCeldas::De(s, modo, Insertar).Mover_Rango(&despues);
    m_libro->Comenzar_Accion(QString());
    const bool hecho = Insertar ? m_libro->Insertar_Celdas(h, s, modo) : m_libro->Eliminar_Celdas(h, s, modo);
    if (hecho && habia) {
        // Undo and redo move the area only while it is still the one this command left or
        // found: an area set or cleared since is the user's newer choice and stays.
        auto poner = [this](bool De_Hay, const tRango& De, bool A_Hay, const tRango& A) {
            // The rectangles are compared only when an area is expected, because the one left
            // behind by a cleared area has no meaning.
            if (m_hayArea != De_Hay || (De_Hay && !(m_area == De))) return;
            m_hayArea = A_Hay;
            m_area = A;
            Habilitar_Acciones_Hoja();
        };
        // The first function takes the area forward and the second takes it back. If inserting two
        // rows moved A5 to C9 down to A7 to C11, undo restores A5 to C9, provided the area is
        // still A7 to C11. If the command removed the area, undo brings it back provided none has
        // been set since. The values are captured by copy, as these functions outlive this call.
        m_libro->Cambio_Asociado([poner, antes, queda, despues] { poner(true, antes, queda, despues); },
                                 [poner, antes, queda, despues] { poner(queda, despues, true, antes); });
    }
    // The action is closed before the result is examined, so a refused command does not leave it
    // open.
    m_libro->Terminar_Accion();
    if (!hecho) {
        Avisar(QString(), m_libro->Error(), taAdvertencia);
        return false;
    }
    Marcar_Modificada(true);
    Seguir_Seleccion();
    cxSSBook->viewport()->update();
    return true;
}

// Makes the selection the print area. One selected cell is more often an oversight than a wish, so
// it has to be confirmed; a cancelled question leaves an earlier area in place.
void TFormEditarHojaCalc::Poner_Area_Impresion() {
    const tRango s = cxSSBook->Seleccion();
    if (s.Es_Celda() &&
        !Confirmar(QString(),
                   QStringLiteral("You've selected a single cell for print area.\r\n\r\nIf this is correct, click "
                                  "Accept.\r\n\r\nIf you selected a single cell by mistake, click Cancel, select the "
                                  "cells you want to include, and then click \"Set Print Area\" again."),
                   true, taConfirmacion, tbAceptarCancelar))
        return;
    m_area = s;
    m_hayArea = true;
    Habilitar_Acciones_Hoja();
    Avisar(QString(), QStringLiteral("Only the selected print area will be shown in the reports."), taInformacion);
}

void TFormEditarHojaCalc::Quitar_Area_Impresion() {
    // Only the flag is lowered. The old rectangle stays in m_area, so readers must test m_hayArea
    // first.
    m_hayArea = false;
    Habilitar_Acciones_Hoja();
}

QString TFormEditarHojaCalc::Titulo_Informe() const { return Titulo_Informe_Hoja(Tabla != nullptr, Caption, m_fichero); }

// Writes the sheet into the record's row, adding the row if it is missing. It reports failure by
// throwing, and AccSalvarCerrarExecute turns that into a message. Without a table it does nothing.
void TFormEditarHojaCalc::Grabar_Hoja_Bd() {
    if (!Tabla) return;
    tCursorEspera espera(Qt::BusyCursor);
    QByteArray datos;
    QString error;
    // The file is built in memory before the database is touched, so a failure here leaves the
    // stored sheet as it was.
    if (!Escribir_Libro_Xls(*m_libro, &datos, &error)) throw std::runtime_error(error.toStdString());
    // The row is looked up again by its key rather than trusted where the load left the table:
    // it may have been deleted meanwhile, and the table's current row may then be another
    // record's. A missing row is added; the write is one transaction either way.
    tTransaccionBd transaccion(*Tabla->Database());
    const bool existe = Tabla->Locate(QStringLiteral("TipoBlob;pFuncion;pRegistro;sNombre"),
                                      {2, Funcion, Registro, QString()}, loCaseInsensitive);
    try {
        if (existe) {
            Tabla->Edit();
        } else {
            Tabla->Append();
            Tabla->FieldByName(QStringLiteral("TipoBlob")).SetValue(2);
            Tabla->FieldByName(QStringLiteral("pFuncion")).SetValue(Funcion);
            Tabla->FieldByName(QStringLiteral("pRegistro")).SetValue(Registro);
            Tabla->FieldByName(QStringLiteral("sNombre")).SetValue(QString(QLatin1String("")));
        }
        Tabla->FieldByName(QStringLiteral("Blob")).SetValue(datos);
        Tabla->Post();
    } catch (...) {
        // A pending edit or insert is cancelled so the table is not left halfway through a row.
        // The exception then goes on to the caller and Commit is not reached.
        if (Tabla->State() == dsEdit || Tabla->State() == dsInsert) Tabla->Cancel();
        throw;
    }
    transaccion.Commit();
    // Written: the history starts again from what is stored.
    m_silencioHistoria = true;
    m_libro->Limpiar_Historia();
    m_silencioHistoria = false;
}

// Saves and closes, to the record if there is a table and otherwise to a file. The window stays
// open if the saving fails or the user cancels the file dialog.
void TFormEditarHojaCalc::AccSalvarCerrarExecute() {
    if (!Es_Editable()) return;
    // Text still being typed in a cell is not in the book yet. Ending the edit first puts it
    // there, so it is saved with the rest.
    cxSSBook->Terminar_Edicion(true);
    if (Tabla) {
        try {
            Grabar_Hoja_Bd();
        } catch (const std::exception&) {
            Avisar(QString(),
                   QStringLiteral("An error has occurred while writing the spreadsheet into the database.\r\rIf you do "
                                  "not want to lose its contents, please save it to a disk file."),
                   taAdvertencia);
            // The sheet is still open and still marked as modified, so the user can save it to
            // disk as the message suggests.
            return;
        }
        Marcar_Modificada(false);
        // Tells reject that the closing is already decided, so it does not ask about discarding
        // changes.
        m_cerrandoOk = true;
        done(QDialog::Accepted);
        return;
    }
    if (Guardar_Fichero(false)) {
        m_cerrandoOk = true;
        done(QDialog::Accepted);
    }
}

QString TFormEditarHojaCalc::Carpeta_Inicial() const {
    const QString c = Opciones.sDirHojaCalculo.Texto();
    // A remembered folder may have been deleted or its drive removed. An empty answer leaves the
    // choice of folder to the file dialog.
    return !c.isEmpty() && QFileInfo(c).isDir() ? c : QString();
}

void TFormEditarHojaCalc::Recordar_Carpeta(const QString& Fichero) {
    // A folder the record cannot hold whole is not remembered cut short.
    decltype(Opciones.sDirHojaCalculo) prueba{};
    // The assignment is tried on a spare copy, so the folder remembered before stays intact when
    // the new one does not fit.
    if (prueba.Asignar(QDir::toNativeSeparators(QFileInfo(Fichero).absolutePath()))) Opciones.sDirHojaCalculo = prueba;
}

// Writes the book to a given path and takes that path as the current file. The name changes only
// after a successful write, so a failed "save as" leaves the earlier file as the current one.
bool TFormEditarHojaCalc::Guardar_Fichero_En(const QString& Ruta) {
    cxSSBook->Terminar_Edicion(true);
    QString error;
    if (!Escribir_Libro_Xls_Fichero(*m_libro, Ruta, &error)) {
        Avisar(QString(), QStringLiteral("%1:\r\r%2").arg(QDir::toNativeSeparators(Ruta), error), taError);
        return false;
    }
    m_fichero = Ruta;
    // Saving to disk clears the modification only in the disk editor: a database spreadsheet
    // stays modified until it is written into the database.
    Marcar_Modificada(Tabla != nullptr);
    return true;
}

// Saves to the current file, or asks for one when there is none yet or Preguntar is set. It
// returns false if the user cancels or the write fails, and AccSalvarCerrarExecute relies on that
// to keep the window open.
bool TFormEditarHojaCalc::Guardar_Fichero(bool Preguntar) {
    if (!m_fichero.isEmpty() && !Preguntar) return Guardar_Fichero_En(m_fichero);
    QFileDialog dlg(this, QString(), Carpeta_Inicial(), kFiltroXls);
    dlg.setObjectName(QStringLiteral("SaveDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("xls"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    const QString ruta = dlg.selectedFiles().constFirst();
    // Remembered before writing, so the next dialog opens in this folder even if the write fails.
    Recordar_Carpeta(ruta);
    return Guardar_Fichero_En(ruta);
}

// Replaces the book's content with that of a file. The reader's changes are kept out of the
// modification mark with m_silencioHistoria, and the mark is then set according to where the sheet
// is to be stored.
bool TFormEditarHojaCalc::Abrir_Fichero(const QString& Ruta) {
    QString error;
    m_silencioHistoria = true;
    const bool ok = Leer_Libro_Xls_Fichero(Ruta, *m_libro, &error);
    // A read that fails partway may have left some of the file in the book, so it is emptied and
    // not shown half read.
    if (!ok) m_libro->Vaciar();
    m_silencioHistoria = false;
    if (ok) {
        m_fichero = Ruta;
        // Marks that there is content to lose, so the next New or Open asks before replacing it,
        // even though a disk sheet is not marked modified here.
        m_contenido = true;
    } else {
        Avisar(QString(),
               QStringLiteral("%1:\r\r%2").arg(QStringLiteral("Invalid or incompatible data has been found in this file"),
                                                 QDir::toNativeSeparators(Ruta)),
               taAdvertencia);
    }
    AccRejilla->setChecked(m_libro->Hoja(cxSSBook->Hoja()).Forma.Mostrar_Rejilla);
    // A file opened into a record's spreadsheet must still be written into the record.
    Marcar_Modificada(Tabla != nullptr);
    Refrescar_Seleccion();
    // An area chosen on the previous content has no meaning for the new one.
    Quitar_Area_Impresion();
    cxSSBook->setFocus();
    return ok;
}

void TFormEditarHojaCalc::Abrir_Fichero_Dialogo() {
    // Asked before the file dialog opens, so the user decides about the present sheet first.
    // Refusing leaves everything as it was.
    if (m_contenido &&
        !Confirmar(QString(),
                   QStringLiteral("The spreadsheet has been modified.\r\rDo you want to DISCARD the changes and open a "
                                  "spreadsheet?"),
                   true, taAdvertencia, tbSiNo))
        return;
    QFileDialog dlg(this, QString(), Carpeta_Inicial(), kFiltroXls);
    dlg.setObjectName(QStringLiteral("OpenDialog"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        cxSSBook->setFocus();
        return;
    }
    const QString ruta = dlg.selectedFiles().constFirst();
    Recordar_Carpeta(ruta);
    Abrir_Fichero(ruta);
}

// Starts an empty sheet after asking about the present content.
void TFormEditarHojaCalc::Nuevo() {
    if (m_contenido &&
        !Confirmar(QString(),
                   QStringLiteral("The spreadsheet has been modified.\r\rDo you want to DISCARD the changes and edit a "
                                  "new spreadsheet?"),
                   true, taAdvertencia, tbSiNo))
        return;
    // With no current file, the next save asks for a name and cannot overwrite the file that was
    // open before.
    m_fichero.clear();
    m_silencioHistoria = true;
    m_libro->Vaciar();
    m_libro->Renombrar_Hoja(0, QStringLiteral("Sheet 1"));
    // Clears the history so that undo cannot bring back the discarded sheet piece by piece. The
    // signal is silenced meanwhile, since these steps are not the user's edits.
    m_libro->Limpiar_Historia();
    m_silencioHistoria = false;
    // The record's spreadsheet is now empty: that is a change to write.
    Marcar_Modificada(Tabla != nullptr);
    Refrescar_Seleccion();
    cxSSBook->setFocus();
}

// The way out for the Close command and, as in any QDialog, for Escape and the window's close
// button. It asks only if there are unsaved changes, and a No keeps the window open.
void TFormEditarHojaCalc::reject() {
    if (!m_cerrandoOk && m_modificada &&
        !Confirmar(QString(),
                   QStringLiteral("The spreadsheet has been modified.\r\rDo you want to DISCARD the changes and exit?"),
                   true, taConfirmacion, tbSiNo))
        return;
    // Closed without changes, the caller still hears OK (and refreshes its list).
    done(m_modificada ? QDialog::Rejected : QDialog::Accepted);
}

void TFormEditarHojaCalc::FormClose() { Guardar_Config(); }
