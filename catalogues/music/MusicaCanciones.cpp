// The songs window.
#include "catalogues/music/MusicaCanciones.h"

#include "catalogues/common/ColumnasLista.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/ModuloLista.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/FicheroCancion.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/UtilFicheros.h"
#include "base/UtilTexto.h"
#include "shell/AbrirDocumento.h"
#include "shell/Comun.h"
#include "shell/FormComun.h"
#include "shell/grids/GanchoGrid.h"
#include "shell/ImgComboBox.h"
#include "shell/ListasImagenesComunes.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/Principal.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/InfocxGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Function numbers this file works with: kCanciones registers the window and picks the title field
// its filter searches, kMusica recognises the music window in Refrescar_Musica, and kEstilos finds
// the styles for the drop-down.
constexpr quint8 kCanciones = 48, kMusica = 4, kEstilos = 45;

// Both grid views are built from this one table, so a field added here reaches the table view and
// the cards alike. The constructor looks four of the names up again to centre them; a name spelled
// differently there is simply not found and the column keeps its own alignment.
const std::vector<tColumnaLista> kColumnas = {
    {"sAlbum", 150, true},          {"Pista", 50, true},           {"sTitulo", 250, true},
    {"sTituloOriginal", 150, false}, {"sCodigo", 80, false},       {"sInterprete", 120, true},
    {"sCompositor", 120, true},     {"sDirector", 100, false},     {"Anio", 50, true},
    {"Duracion", 60, true},         {"sEstilo", 100, true},        {"sValoracion", 100, false},
    {"ValoracionNum", 60, false},   {"sPais", 100, false},         {"sIdioma", 100, false},
    {"sIdiomaOriginal", 100, false}, {"BitRate", 60, false},       {"Frecuencia", 60, false},
    {"sFormatoAudio", 100, false},  {"sSoporte", 100, false},      {"sPath", 150, false},
    {"sFichero", 150, false},       {"sExtension", 60, false},     {"sTipoFichero", 100, false},
    {"mLetra", 100, false},         {"mNotas", 100, false},        {"FechaModif", 100, false},
    {"FechaCreacion", 100, false},
};

// The order is part of the data: the index goes into the song condition, picks the filter of the
// people list and is saved in the settings. FormShow also relies on 1 being Artist and 2 Composer,
// the defaults of the two rows, so a new activity belongs at the end.
QStringList Actividades() {
    return {QStringLiteral("All activities"), QStringLiteral("Artist"), QStringLiteral("Composer"),
            QStringLiteral("Conductor")};
}

// The button starts disabled because its enabled state is also the mark that its filter is set.
// Suprimir_Filtros and eventFilter read that mark, and Qt ignores click() on a disabled button, so
// whatever sets or restores a filter must bring its button up to date.
QToolButton* Boton_Suprimir(QToolBar* Barra, const char* Nombre, const QString& Hint) {
    auto* b = new QToolButton(Barra);
    b->setObjectName(QLatin1String(Nombre));
    b->setAutoRaise(true);
    // The same cross as every list window's filter bar.
    b->setIcon(Icono_Estandar(b, QStyle::SP_DialogCloseButton));
    b->setToolTip(Hint);
    b->setEnabled(false);
    return b;
}

QLabel* Etiqueta(QToolBar* Barra, const char* Nombre, const QString& Texto) {
    auto* l = new QLabel(Texto, Barra);
    l->setObjectName(QLatin1String(Nombre));
    return l;
}
}  // namespace

// Builds the commands first, then the filter bars that hold some of them, and the grid last. The
// combos must exist before they are handed to m_listas_filtro. The song list is not filtered here:
// that waits for FormShow, once the saved filters are back in their controls.
TFormMusicaCanciones::TFormMusicaCanciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormMusicaCanciones"));
    iContextoAyuda = 35022;
    resize(980, 640);
    TimerFiltro = new QTimer(this);
    TimerFiltro->setObjectName(QStringLiteral("TimerFiltro"));
    // Single shot, and restarted by every change of the title: letters typed 200 ms apart keep
    // pushing it back, and the filter runs once, 500 ms after the last of them.
    TimerFiltro->setInterval(500);
    TimerFiltro->setSingleShot(true);
    connect(TimerFiltro, &QTimer::timeout, this, [this] {
        // A failure here must not stop the user typing (no box takes the focus from the
        // filter); Enter applies the filter with the error shown.
        if (!Ds->DataSet()) return;
        try {
            Aplicar_Filtros();
        } catch (const std::exception& e) {
            qWarning("songs title filter: %s", e.what());
        }
    });
    AccEditar = Nueva_Accion_Registro(this, orEditar);
    AccCrear = Nueva_Accion_Registro(this, orNuevo);
    AccCopiar = Nueva_Accion_Registro(this, orCopiar);
    AccEliminar = Nueva_Accion_Registro(this, orEliminar);
    AccInformes = Nueva_Accion_Registro(this, orInformes);
    AccCerrarFuncion = Nueva_Accion_Cerrar(this);
    AccEditar->setText(QStringLiteral("&Editar canción"));
    AccCrear->setText(QStringLiteral("&Añadir canción"));
    AccCopiar->setText(QStringLiteral("Copiar canción"));
    AccCopiar->setToolTip(QStringLiteral("Añadir una nueva canción con los datos del registro actual"));
    AccEliminar->setText(QStringLiteral("E&liminar canción"));
    AccInformes->setText(QStringLiteral("&Informes"));
    AccInformes->setToolTip(QStringLiteral("Presentar informes de canciones"));
    AccVer = new QAction(Icono_Estandar(style(), QStyle::SP_FileDialogContentsView), QStringLiteral("&Ver canciones"), this);
    AccVer->setObjectName(QStringLiteral("AccVer"));
    AccVer->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    // The first argument of Ejecutar is the editor's mode: 0 views, 1 edits, 2 adds and 3 deletes.
    // Operacion_Registro passes the other three.
    connect(AccVer, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar(0, false); }); });
    AccAbrirDoc = new QAction(Icono_Estandar(style(), QStyle::SP_FileIcon), QStringLiteral("Abrir fichero en disco"), this);
    AccAbrirDoc->setObjectName(QStringLiteral("AccAbrirDoc"));
    AccAbrirDoc->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    connect(AccAbrirDoc, &QAction::triggered, this, [this] { Abrir_Fichero_Cancion(Ds->DataSet()); });
    AccSupFiltrosCategorias = new QAction(Icono_Estandar(style(), QStyle::SP_DialogResetButton),
                                          QStringLiteral("Suprimir todos los filtros"), this);
    AccSupFiltrosCategorias->setObjectName(QStringLiteral("AccSupFiltrosCategorias"));
    AccSupFiltrosCategorias->setEnabled(false);
    connect(AccSupFiltrosCategorias, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Suprimir_Filtros(); }); });
    AccVerBarraFiltros = new QAction(QStringLiteral("Barra de filtros"), this);
    AccVerBarraFiltros->setObjectName(QStringLiteral("AccVerBarraFiltros"));
    AccVerBarraFiltros->setCheckable(true);
    AccVerBarraFiltros->setChecked(true);
    // Qt looks for a shortcut through the widgets its action was added to. Adding these two to the
    // window ties Ctrl+J and Alt+Enter to it as a whole and not just to the buttons of the command
    // bar.
    for (QAction* a : {AccVer, AccAbrirDoc}) addAction(a);
    tbPpal = Nueva_Barra_Comandos(this,
                                  {{"BtnVer", AccVer},
                                   {"BtnEditar", AccEditar},
                                   {"BtnCrear", AccCrear},
                                   {"BtnCopiar", AccCopiar},
                                   {"BtnEliminar", AccEliminar},
                                   {"BtnInformes", AccInformes},
                                   {"BtnAbrirDoc", AccAbrirDoc},
                                   {"BtnSupFiltrosCategorias", AccSupFiltrosCategorias},
                                   {"BtnVerBarraFiltros", AccVerBarraFiltros}},
                                  AccCerrarFuncion);
    ToolBarFiltros1 = Crear_Barra_Filtros(1);
    ToolBarFiltros2 = Crear_Barra_Filtros(2);
    // An Enter in a filter's drop-down is heard too (it reaches the list, not the combo).
    for (QComboBox* c : std::initializer_list<QComboBox*>{luActividad1, luActividad2, luEstilo, cbFiltroAnio, cbEstado})
        m_listas_filtro.Vigilar(c);
    // Hiding the bars changes nothing but what is seen: the filters keep their values and still
    // narrow the list.
    connect(AccVerBarraFiltros, &QAction::toggled, this, [this](bool V) {
        ToolBarFiltros1->setVisible(V);
        ToolBarFiltros2->setVisible(V);
    });

    // Bound once in grid mode: only the rows in sight are read, however many songs there are (a
    // view bound first would read every song of an open list at once).
    tGrid* grid = Nuevo_Grid_Tabla_Fichas(this, nullptr);
    for (int v = 0; v < grid->ViewCount(); ++v) {
        grid->Views(v)->DataController()->SetGridMode(true);
        grid->Views(v)->SetDataSource(Ds);
    }
    Columnas_Tabla(grid->Views(0), Dataset(), kColumnas);
    Columnas_Fichas(grid->Views(1), Dataset(), kColumnas, {QStringLiteral("sTitulo")});
    for (const char* campo : {"Pista", "ValoracionNum", "BitRate", "Frecuencia"})
        if (tColumnaGrid* c = grid->Views(0)->GetColumnByFieldName(QLatin1String(campo)))
            Preparar_Columna_Alineada(c, Qt::AlignHCenter);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    for (QWidget* w : {static_cast<QWidget*>(tbPpal), static_cast<QWidget*>(ToolBarFiltros1),
                       static_cast<QWidget*>(ToolBarFiltros2)})
        disposicion->addWidget(w);
    disposicion->addWidget(grid, 1);
    // The hook asks for the grid through a function, so it gets whatever cxGrid holds at that
    // moment and not a pointer copied now.
    m_gancho_grid = std::make_unique<tGanchoGrid>(&TFormModuloDatos::Grid_Musica_Canciones, this, [this] { return cxGrid; });
    Preparar_Lista();
    // The first show builds the list with the filters and opens it (FormShow): the layouts
    // restored just before leave it closed, so that it is run and counted once, with its
    // condition, and not first over every song.
    if (tInfocxGrid* info = Info_Grid(cxGrid); info && FormModuloDatos)
        if (tDataset* d = Dataset(); d && FormModuloDatos->Indice_Filtro_Externo(*d) >= 0) info->Apertura_Propia = true;
}

// m_al_desplazar is true from the moment FormShow hangs the scroll handler until FormClose takes
// it off. Asking it first means that a window never shown, or already closed, does not wipe a
// handler that another window has since put on the same query.
TFormMusicaCanciones::~TFormMusicaCanciones() {
    // Before the grid goes with the window's widgets.
    m_gancho_grid.reset();
    // A window deleted without being closed leaves no handler of its own on the shared query:
    // the next songs window's grid would call it on its first scroll.
    if (m_al_desplazar)
        if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
}

// Makes one filter bar. Both rows share the activity, the person and the clear button; row 1 goes
// on with style and year, the other with state and title. The widgets are children of the bar,
// while the people table is owned by m_tablas and reached elsewhere through TblActividad1 and
// TblActividad2.
QToolBar* TFormMusicaCanciones::Crear_Barra_Filtros(int Fila) {
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBarFiltros%1").arg(Fila));
    auto* actividad = new QComboBox(barra);
    actividad->setObjectName(QStringLiteral("cbActividad%1").arg(Fila));
    actividad->addItems(Actividades());
    Marcar_Texto_Programa(actividad);
    actividad->setToolTip(QStringLiteral("Seleccione una actividad"));
    actividad->installEventFilter(this);
    // Without the data module (a window made only to be looked at) the rows list nothing.
    std::unique_ptr<tTabla> tabla;
    if (FormModuloDatos) {
        tabla = std::make_unique<tTabla>(*FormModuloDatos->DbBds, QStringLiteral("TblActividad%1").arg(Fila));
        tabla->TableName = QStringLiteral("BdAgendaMusica");
        tabla->IndexFieldNames = QStringLiteral("sNombre");
    }
    auto* ds = new tFuenteDatos(this);
    ds->setObjectName(QStringLiteral("DsActividad%1").arg(Fila));
    ds->SetDataSet(tabla.get());
    auto* persona = new tComboFiltroLookup(barra);
    persona->setObjectName(QStringLiteral("luActividad%1").arg(Fila));
    persona->setToolTip(QStringLiteral("Filtrar registros por el contenido de este campo"));
    persona->SetListSource(ds);
    persona->setMinimumWidth(200);
    persona->installEventFilter(this);
    QToolButton* sup = Boton_Suprimir(barra, Fila == 1 ? "BtnSupFiltroActividad1" : "BtnSupFiltroActividad2",
                                      QStringLiteral("Suprimir el filtro de esta actividad"));
    barra->addWidget(actividad);
    barra->addWidget(persona);
    barra->addWidget(sup);
    barra->addSeparator();
    // QComboBox emits activated when the user chooses an entry, not when code calls
    // setCurrentIndex. FormShow can therefore restore the activity without setting this off, but
    // has to call Filtrar_Lista_Actividad itself.
    connect(actividad, qOverload<int>(&QComboBox::activated), this,
            [this, Fila] { Ejecutar_Protegido([this, Fila] { Filtrar_Lista_Actividad(Fila); }); });
    connect(persona, qOverload<int>(&QComboBox::activated), this, [this, persona, sup] {
        // Key and name are both required, the same test Filtros makes, because the condition is
        // built from the name. Should the two tests part, the button would be lit for a filter
        // that is not applied, or dark for one that is.
        sup->setEnabled(persona->KeyValue() >= 0 && !persona->currentText().isEmpty());
        Ejecutar_Protegido([this] { Aplicar_Filtros(); });
    });
    connect(sup, &QToolButton::clicked, this, [this, sup] { Ejecutar_Protegido([this, sup] { Quitar_Filtro(sup); }); });
    if (Fila == 1) {
        cbActividad1 = actividad;
        luActividad1 = persona;
        BtnSupFiltroActividad1 = sup;
        TblActividad1 = tabla.get();
        luEstilo = new tComboFiltroLookup(barra);
        luEstilo->setObjectName(QStringLiteral("luEstilo"));
        luEstilo->setToolTip(QStringLiteral("Filtrar registros por el estilo de la canción"));
        luEstilo->SetListSource(FormModuloDatos ? FormModuloDatos->DataSource_De_Funcion(kEstilos) : nullptr);
        luEstilo->setMinimumWidth(150);
        luEstilo->installEventFilter(this);
        BtnSupFiltroEstilo = Boton_Suprimir(barra, "BtnSupFiltroEstilo", QStringLiteral("Suprimir el filtro de estilo"));
        barra->addWidget(Etiqueta(barra, "LblEstilo", QStringLiteral("Estilo ")));
        barra->addWidget(luEstilo);
        barra->addWidget(BtnSupFiltroEstilo);
        barra->addSeparator();
        cbFiltroAnio = new QComboBox(barra);
        cbFiltroAnio->setObjectName(QStringLiteral("cbFiltroAnio"));
        // Index 0 is 1900, so 1999 is index 99. The settings keep the index and not the year, so
        // starting the range elsewhere would turn a saved year into another one. The trailing
        // space is trimmed again when the condition is built.
        for (int a = 1900; a <= 2099; ++a) cbFiltroAnio->addItem(QString::number(a) + QLatin1Char(' '));
        cbFiltroAnio->setCurrentIndex(-1);
        Marcar_Texto_Programa(cbFiltroAnio);
        cbFiltroAnio->installEventFilter(this);
        Asignar_Intro_Combo(cbFiltroAnio);
        BtnSupFiltroAnio = Boton_Suprimir(barra, "BtnSupFiltroAnio", QStringLiteral("Suprimir el filtro de año"));
        barra->addWidget(Etiqueta(barra, "LblAnio", QStringLiteral("Año ")));
        barra->addWidget(cbFiltroAnio);
        barra->addWidget(BtnSupFiltroAnio);
        connect(luEstilo, qOverload<int>(&QComboBox::activated), this, [this] {
            BtnSupFiltroEstilo->setEnabled(luEstilo->KeyValue() >= 0);
            Ejecutar_Protegido([this] { Aplicar_Filtros(); });
        });
        connect(cbFiltroAnio, qOverload<int>(&QComboBox::activated), this, [this] {
            BtnSupFiltroAnio->setEnabled(cbFiltroAnio->currentIndex() >= 0);
            Ejecutar_Protegido([this] { Aplicar_Filtros(); });
        });
        for (QToolButton* b : {BtnSupFiltroEstilo, BtnSupFiltroAnio})
            connect(b, &QToolButton::clicked, this, [this, b] { Ejecutar_Protegido([this, b] { Quitar_Filtro(b); }); });
    } else {
        cbActividad2 = actividad;
        luActividad2 = persona;
        BtnSupFiltroActividad2 = sup;
        TblActividad2 = tabla.get();
        cbEstado = new TImgComboBox(barra);
        cbEstado->setObjectName(QStringLiteral("cbEstado"));
        // The position of each entry is its meaning in Condicion_Canciones: 0 asks for songs with
        // an album, 1 for songs without one, and -1, nothing chosen, adds no condition.
        cbEstado->addItems({QStringLiteral("Belong to an album"), QStringLiteral("Don't belong to an album")});
        Marcar_Texto_Programa(cbEstado);
        Asignar_Imagenes_Combo(cbEstado, tListaComun::Estado, 1);
        cbEstado->setCurrentIndex(-1);
        cbEstado->installEventFilter(this);
        Asignar_Intro_Combo(cbEstado);
        BtnSupFiltroEstado = Boton_Suprimir(barra, "BtnSupFiltroEstado", QStringLiteral("Suprimir el filtro de estado"));
        edFiltroTitulo = new QLineEdit(barra);
        edFiltroTitulo->setObjectName(QStringLiteral("edFiltroTitulo"));
        // FormClose cuts the saved title at the same 30 characters, so a title that fits here
        // comes back whole. Change both together.
        edFiltroTitulo->setMaxLength(30);
        edFiltroTitulo->setMaximumWidth(200);
        BtnSupFiltroTitulo = Boton_Suprimir(barra, "BtnSupFiltroTitulo", QStringLiteral("Suprimir el filtro de título"));
        barra->addWidget(Etiqueta(barra, "LblEstado", QStringLiteral("Estado ")));
        barra->addWidget(cbEstado);
        barra->addWidget(BtnSupFiltroEstado);
        barra->addSeparator();
        barra->addWidget(Etiqueta(barra, "LblTitulo", QStringLiteral("Título ")));
        barra->addWidget(edFiltroTitulo);
        barra->addWidget(BtnSupFiltroTitulo);
        connect(cbEstado, qOverload<int>(&QComboBox::activated), this, [this] {
            BtnSupFiltroEstado->setEnabled(cbEstado->currentIndex() >= 0);
            Ejecutar_Protegido([this] { Aplicar_Filtros(); });
        });
        connect(edFiltroTitulo, &QLineEdit::returnPressed, this, [this] {
            // Enter applies the title now; without the stop, the pause still counting from the
            // last letter would run the filter a second time.
            TimerFiltro->stop();
            Ejecutar_Protegido([this] { Aplicar_Filtros(); });
        });
        // Typing filters once the user pauses, as in the module lists; Enter does it at once.
        connect(edFiltroTitulo, &QLineEdit::textChanged, this, [this] {
            // The button follows the text even while Filtrar_Al_Cambiar is off. FormShow counts on
            // this: it restores the title with setText and does not set this button itself, as it
            // does the others. The timer, in contrast, is held back then.
            BtnSupFiltroTitulo->setEnabled(!edFiltroTitulo->text().isEmpty());
            if (Filtrar_Al_Cambiar) TimerFiltro->start();
        });
        for (QToolButton* b : {BtnSupFiltroEstado, BtnSupFiltroTitulo})
            connect(b, &QToolButton::clicked, this, [this, b] { Ejecutar_Protegido([this, b] { Quitar_Filtro(b); }); });
    }
    // Moving the pointer hands over ownership but leaves the table where it is in memory, so the
    // data source and the raw pointer taken above stay valid for as long as m_tablas keeps it.
    m_tablas.push_back(std::move(tabla));
    return barra;
}

// ---- Filters

QString TFormMusicaCanciones::Condicion_Canciones(const tFiltrosCanciones& F) {
    // Each filter adds one piece, and a filter not set adds an empty one that is dropped at the
    // end. The rest are bracketed, so that an "or" inside a piece cannot spill over, and joined
    // with "and". Year 1999 with state 0 and nothing else gives "(Anio = 1999) and (pAlbum > 0)";
    // no filters give an empty text.
    QStringList partes;
    partes << Condicion_Persona_Cancion(F.Actividad1, F.Nombre1, F.Enlaces_Nombres)
           << Condicion_Persona_Cancion(F.Actividad2, F.Nombre2, F.Enlaces_Nombres)
           << Condicion_Estilo_Cancion(F.Estilo, F.Enlaces_Nombres);
    bool ok = false;
    // The combo's "1999 " becomes 1999. With no year chosen the text is empty, the conversion
    // fails and no year condition is added.
    const int anio = F.Anio.trimmed().toInt(&ok);
    if (ok) partes << QStringLiteral("Anio = %1").arg(anio);
    // A song of an album being created has its provisional key below 0: in neither state yet.
    if (F.Estado == 0) partes << QStringLiteral("pAlbum > 0");
    if (F.Estado == 1) partes << QLatin1String(CONDICION_CANCIONES_SIN_ALBUM);
    partes << Condicion_Contiene_Musica(TFormModuloDatos::Campo_Titulo(kCanciones), F.Titulo);
    QStringList r;
    for (const QString& p : partes)
        if (!p.isEmpty()) r << QLatin1Char('(') + p + QLatin1Char(')');
    return r.join(QStringLiteral(" and "));
}

// Reads the controls into plain values, so that the condition can be built without the window.
// People and style travel by name, not by key. An activity without a person is left out: it
// narrows the list of contacts to choose from, not the songs.
tFiltrosCanciones TFormMusicaCanciones::Filtros() const {
    tFiltrosCanciones f;
    if (luActividad1->KeyValue() >= 0 && !luActividad1->currentText().isEmpty()) {
        f.Actividad1 = cbActividad1->currentIndex();
        f.Nombre1 = luActividad1->currentText();
    }
    if (luActividad2->KeyValue() >= 0 && !luActividad2->currentText().isEmpty()) {
        f.Actividad2 = cbActividad2->currentIndex();
        f.Nombre2 = luActividad2->currentText();
    }
    if (luEstilo->KeyValue() >= 0) f.Estilo = luEstilo->currentText();
    if (cbFiltroAnio->currentIndex() >= 0) f.Anio = cbFiltroAnio->currentText();
    f.Estado = cbEstado->currentIndex();
    f.Titulo = edFiltroTitulo->text();
    f.Enlaces_Nombres = FormModuloDatos && FormModuloDatos->Enlaces_Nombres();
    return f;
}

// Every change of a filter ends here. The condition is made from the controls, compared with the
// one kept for the query in Filtro_Externo, and the query rebuilt if they differ or it is closed.
// The last steps bring captions, commands and focus into line with the list.
void TFormMusicaCanciones::Aplicar_Filtros() {
    // With the flag off the call does nothing, which lets FormShow and Suprimir_Filtros change
    // several controls and read the songs once. Whoever turns it off must turn it on again and
    // then call this.
    if (!Filtrar_Al_Cambiar || !FormModuloDatos) return;
    const QString condicion = Condicion_Canciones(Filtros());
    AccSupFiltrosCategorias->setEnabled(!condicion.isEmpty());
    tQuery* q = FormModuloDatos->QryMusicaCanciones;
    const int i = FormModuloDatos->Indice_Filtro_Externo(*q);
    // An unchanged condition on an open query costs no reading: a letter typed and erased before
    // the pause ends leaves the same text. A negative index means that the query has no place for
    // an outside filter, and then it is left alone.
    if (i >= 0 && (condicion != FormModuloDatos->Filtro_Externo[size_t(i)] || !q->Active())) {
        FormModuloDatos->Filtro_Externo[size_t(i)] = condicion;
        FormModuloDatos->Construir_Query_Musica_Canciones(*q, cxGrid);
        // The list left closed for the window's first show opens here, once, with its condition.
        if (!q->Active()) q->Open();
    }
    // Columns made while the query was closed take their fields' captions once it is open.
    if (q->Active() && cxGrid)
        for (int v = 0; v < cxGrid->ViewCount(); ++v) Titular_Columnas(cxGrid->Views(v), q);
    // Runs the scroll handler by hand, so that the command for the file on disk matches the row
    // the list now stands on. On the first show no handler is hung yet, and FormShow updates that
    // command itself.
    if (q->Active() && q->AfterScroll) q->AfterScroll(*q);
    Habilitar_Acciones(-1);
    // The list takes the keys after a filter is chosen, but not from a filter being typed in.
    const auto* tecleado = qobject_cast<QWidget*>(m_filtro_tecleado);
    if (cxGrid && cxGrid->isVisible() && !edFiltroTitulo->hasFocus() && !(tecleado && tecleado->hasFocus()))
        cxGrid->setFocus();
}

// Narrows a row's contacts to its activity and then settles what becomes of the chosen person:
// still listed, the song filter is applied again; no longer listed, it is removed.
void TFormMusicaCanciones::Filtrar_Lista_Actividad(int Fila) {
    QComboBox* actividad = Fila == 1 ? cbActividad1 : cbActividad2;
    tComboFiltroLookup* persona = Fila == 1 ? luActividad1 : luActividad2;
    QToolButton* sup = Fila == 1 ? BtnSupFiltroActividad1 : BtnSupFiltroActividad2;
    tTabla* tabla = Fila == 1 ? TblActividad1 : TblActividad2;
    // There is no table when the window was made without the data module, and so nothing to
    // narrow.
    if (!tabla) return;
    const QString filtro = Filtro_Actividad_Musica(actividad->currentIndex());
    // Compares with the filter in force, not just the stored text: a table with its filter
    // switched off counts as having none. Choosing the same activity again, or an empty filter on
    // an unfiltered table, therefore reads nothing.
    if (tabla->Filtered() ? tabla->Filter() != filtro : !filtro.isEmpty()) {
        // Set in the order that reads an open table once: the filter and its switch each read
        // it again when they change the rows.
        if (filtro.isEmpty()) {
            tabla->SetFiltered(false);
            tabla->SetFilter(filtro);
        } else {
            tabla->SetFilter(filtro);
            tabla->SetFiltered(true);
        }
        persona->Cargar();
        // The contact stays only when the narrowed list still holds them.
        persona->SetKeyValue(persona->KeyValue());
    }
    // Needed even when the person has not changed, because the activity is part of the song
    // condition: the same name as Composer instead of Artist selects other songs.
    if (persona->KeyValue() >= 0 && !persona->currentText().isEmpty()) {
        sup->setEnabled(true);
        Aplicar_Filtros();
    } else if (sup->isEnabled()) {
        // Goes through the button and not straight to the combo, so that the removal takes the
        // same path as one asked for by the user, Quitar_Filtro with its confirmation included.
        sup->click();
    }
}

// Clears the control that belongs to the button, darkens the button and applies what is left. The
// first argument of the confirmation is true while Suprimir_Filtros is pressing the buttons, which
// is how a removal in bulk is told from a single one.
void TFormMusicaCanciones::Quitar_Filtro(QToolButton* Boton) {
    if (!Confirmar_Quitar_Filtros(!Filtrar_Al_Cambiar, false)) return;
    if (Boton == BtnSupFiltroActividad1) luActividad1->SetKeyValue(-1);
    if (Boton == BtnSupFiltroActividad2) luActividad2->SetKeyValue(-1);
    if (Boton == BtnSupFiltroEstilo) luEstilo->SetKeyValue(-1);
    if (Boton == BtnSupFiltroAnio) cbFiltroAnio->setCurrentIndex(-1);
    if (Boton == BtnSupFiltroEstado) cbEstado->setCurrentIndex(-1);
    // Clearing the text also starts the typing timer. The call below has applied the new condition
    // by the time it fires, so that later run finds nothing changed and does not read the list
    // again.
    if (Boton == BtnSupFiltroTitulo) edFiltroTitulo->clear();
    Boton->setEnabled(false);
    Aplicar_Filtros();
}

void TFormMusicaCanciones::Suprimir_Filtros() {
    if (!Confirmar_Quitar_Filtros(!Filtrar_Al_Cambiar, true)) return;
    // While the flag is off, each button pressed below empties its own control and its call to
    // Aplicar_Filtros returns at once. The guard turns the flag on again however the function is
    // left and applies the result: three filters removed cost one reading, not three.
    Filtrar_Al_Cambiar = false;
    const auto fin = qScopeGuard([this] {
        Filtrar_Al_Cambiar = true;
        Aplicar_Filtros();
    });
    for (QToolButton* b : {BtnSupFiltroActividad1, BtnSupFiltroActividad2, BtnSupFiltroEstilo, BtnSupFiltroAnio,
                           BtnSupFiltroEstado, BtnSupFiltroTitulo})
        if (b->isEnabled()) b->click();
}

bool TFormMusicaCanciones::eventFilter(QObject* Objeto, QEvent* Evento) {
    m_listas_filtro.Al_Evento(Objeto, Evento);
    if (Evento->type() == QEvent::KeyPress || Evento->type() == QEvent::ShortcutOverride) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        // Notes the moment of an Enter in a watched filter. Operacion_Registro ignores the edit
        // command for the next 500 ms, so the Enter that chose an entry does not also open the
        // song editor once the list has taken the focus. ShortcutOverride counts too, since Qt
        // sends it before a key is treated as a shortcut.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && m_listas_filtro.Vigilado(Objeto)) m_intro_filtro.start();
    }
    // Enter and the space bar produce blank text, so they do not count as typing. While
    // m_filtro_tecleado is set, Aplicar_Filtros leaves the focus in that combo if it has it, and
    // the following letters still reach it.
    if (Evento->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(Evento)->text().trimmed().isEmpty() &&
        (Objeto == luActividad1 || Objeto == luActividad2 || Objeto == luEstilo || Objeto == cbFiltroAnio ||
         Objeto == cbEstado)) {
        // The combo's own search then chooses the entry the typed letters begin (and applies
        // it); once this key is handled the filter is no longer being typed in.
        m_filtro_tecleado = Objeto;
        QTimer::singleShot(0, this, [this] { m_filtro_tecleado = nullptr; });
    }
    if (Evento->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        // Backspace and Delete act as "clear" in the combos. They are handled on release and
        // swallowed there, even when there was no filter to remove.
        const bool borrar = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
        if (borrar && (Objeto == cbActividad1 || Objeto == cbActividad2)) {
            // Back to the row's own activity.
            auto* c = static_cast<QComboBox*>(Objeto);
            // Row 1 goes back to Artist and row 2 to Composer, the same defaults as in FormShow.
            // The list of contacts is narrowed explicitly, because setCurrentIndex does not emit
            // activated.
            c->setCurrentIndex(c == cbActividad1 ? 1 : 2);
            Ejecutar_Protegido([this, c] { Filtrar_Lista_Actividad(c == cbActividad1 ? 1 : 2); });
            return true;
        }
        // The title box is left out on purpose of this chain of combos: there the two keys edit
        // the text.
        QToolButton* sup = Objeto == luActividad1 ? BtnSupFiltroActividad1
                           : Objeto == luActividad2 ? BtnSupFiltroActividad2
                           : Objeto == luEstilo     ? BtnSupFiltroEstilo
                           : Objeto == cbFiltroAnio ? BtnSupFiltroAnio
                           : Objeto == cbEstado     ? BtnSupFiltroEstado
                                                    : nullptr;
        if (borrar && sup) {
            if (sup->isEnabled()) sup->click();
            return true;
        }
    }
    return tFormMdi::eventFilter(Objeto, Evento);
}

// ---- Show and close

void TFormMusicaCanciones::FormShow() {
    // Whatever happens below, a later change of level opens the list again as it always does.
    const auto soltar = qScopeGuard([this] {
        if (tInfocxGrid* info = Info_Grid(cxGrid)) info->Apertura_Propia = false;
    });
    // The song editor is made by the first command that needs it, not with the window.
    const trVentanaCanciones& v = Opciones.VentanaCanciones;
    // FormClose writes 255 into Marcador together with the values, so any other number means that
    // nothing has been saved yet. In that case, or when the user's option is off, the window opens
    // with its defaults.
    const bool recordar = Opciones.fRecordarParametros && v.Marcador == 255;
    AccVerBarraFiltros->setChecked(recordar ? bool(v.fBarraFiltro) : true);
    // Off until every control has its value, so that the calls to Filtrar_Lista_Actividad below do
    // not open the song list with half of its filters.
    Filtrar_Al_Cambiar = false;
    // The defaults go in first and a saved index replaces them if it fits the list. With four
    // activities, 0 to 3 are accepted; -1 or 4 leaves the default standing.
    cbActividad1->setCurrentIndex(1);
    cbActividad2->setCurrentIndex(2);
    if (recordar)
        for (const auto& [combo, i] : {std::pair<QComboBox*, qint32>{cbActividad1, qint32(v.iActividad1)},
                                       std::pair<QComboBox*, qint32>{cbActividad2, qint32(v.iActividad2)}})
            if (i >= 0 && i < combo->count()) combo->setCurrentIndex(i);
    // Each people row's contacts are read once, already narrowed to the row's activity: opened
    // whole and narrowed afterwards, they were read three times at every opening, each time
    // sorting every contact by name.
    for (int fila : {1, 2}) {
        tTabla* t = fila == 1 ? TblActividad1 : TblActividad2;
        // A table already open is not opened again; Filtrar_Lista_Actividad below changes its
        // filter if the activity calls for another.
        if (!t || t->Active()) continue;
        const QString filtro = Filtro_Actividad_Musica((fila == 1 ? cbActividad1 : cbActividad2)->currentIndex());
        t->SetFilter(filtro);
        t->SetFiltered(!filtro.isEmpty());
        t->Open();
    }
    if (tDataset* estilos = Dataset_Funcion(kEstilos); estilos && !estilos->Active()) estilos->Open();
    luEstilo->Cargar();
    Filtrar_Lista_Actividad(1);
    Filtrar_Lista_Actividad(2);
    if (recordar) {
        const std::pair<tComboFiltroLookup*, qint32> claves[] = {{luActividad1, qint32(v.iPersona1)},
                                                                  {luActividad2, qint32(v.iPersona2)},
                                                                  {luEstilo, qint32(v.iEstilo)}};
        // The keys come after the lists have been narrowed and loaded, since a key has to be found
        // among the entries. The clear buttons are then set by hand, as restoring a value is not a
        // choice made by the user.
        for (const auto& [combo, clave] : claves) combo->SetKeyValue(clave);
        BtnSupFiltroActividad1->setEnabled(luActividad1->KeyValue() >= 0 && !luActividad1->currentText().isEmpty());
        BtnSupFiltroActividad2->setEnabled(luActividad2->KeyValue() >= 0 && !luActividad2->currentText().isEmpty());
        BtnSupFiltroEstilo->setEnabled(luEstilo->KeyValue() >= 0);
        if (qint32(v.iAnio) >= 0 && qint32(v.iAnio) < cbFiltroAnio->count()) cbFiltroAnio->setCurrentIndex(qint32(v.iAnio));
        BtnSupFiltroAnio->setEnabled(cbFiltroAnio->currentIndex() >= 0);
        if (qint32(v.iEstado) >= 0 && qint32(v.iEstado) < cbEstado->count()) cbEstado->setCurrentIndex(qint32(v.iEstado));
        BtnSupFiltroEstado->setEnabled(cbEstado->currentIndex() >= 0);
        edFiltroTitulo->setText(v.sFiltroTitulo.Texto());
    }
    Filtrar_Al_Cambiar = true;
    // The one opening of the list at show: the query is closed at this point, so it is built and
    // opened even when its condition is the same as last time.
    Aplicar_Filtros();
    if (tDataset* d = Dataset()) {
        // Hung after the list is open, so opening it does not call the handler. The query is
        // shared and the handler holds this window, so it must come off before the window goes:
        // FormClose does it, or else the destructor. Rows being edited or added are passed over.
        d->AfterScroll = [this](tDataset& D) {
            if (D.State() == dsBrowse) Actualizar_Accion_Fichero();
        };
        m_al_desplazar = true;
    }
    Actualizar_Accion_Fichero();
}

void TFormMusicaCanciones::FormClose() {
    // A title still waiting for its pause would otherwise fire after the close, and
    // Aplicar_Filtros would open the query again.
    TimerFiltro->stop();
    if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
    m_al_desplazar = false;
    trVentanaCanciones& v = Opciones.VentanaCanciones;
    v.fBarraFiltro = AccVerBarraFiltros->isChecked();
    v.iActividad1 = cbActividad1->currentIndex();
    v.iActividad2 = cbActividad2->currentIndex();
    // A person whose name is not shown is saved as -1, no person, whatever key the combo still
    // holds. The next show then starts without that filter.
    v.iPersona1 = luActividad1->currentText().isEmpty() ? -1 : qint32(luActividad1->KeyValue());
    v.iPersona2 = luActividad2->currentText().isEmpty() ? -1 : qint32(luActividad2->KeyValue());
    v.iEstilo = luEstilo->currentText().isEmpty() ? -1 : qint32(luEstilo->KeyValue());
    v.iAnio = cbFiltroAnio->currentIndex();
    v.iEstado = cbEstado->currentIndex();
    v.sFiltroTitulo = edFiltroTitulo->text().left(30);
    v.Marcador = 255;
    // Lets go of the song editor that Ejecutar made on first use; a command after the next show
    // makes it again.
    m_editor.reset();
    for (tTabla* t : {TblActividad1, TblActividad2})
        if (t && t->Active()) t->Close();
    if (FormModuloDatos && FormModuloDatos->QryMusicaCanciones->Active()) FormModuloDatos->QryMusicaCanciones->Close();
    Refrescar_Musica();
}

void TFormMusicaCanciones::Refrescar_Musica() {
    // Song counts and music contacts may have changed: the music window's people lists and its
    // albums are read again, on the album it stood on.
    if (!FormPrincipal || !FormModuloDatos) return;
    // Walks the module windows under the main window and picks the music one. The mask drops the
    // top bit of the function number, so 4 and 132 (128 + 4) both count as music.
    for (TFormModuloLista* w : FormPrincipal->findChildren<TFormModuloLista*>()) {
        if ((w->pFuncion & 0x7F) != kMusica) continue;
        // Inside the loop, so that a failure in one window is reported without keeping the others
        // from being refreshed or the songs window from closing.
        try {
            // Tables and combos are paired by position. The table is read again before its combo
            // is loaded, or the combo would be filled from the old rows.
            for (size_t i = 0; i < w->Tablas_Personas.size(); ++i) {
                tDataset* t = w->Tablas_Personas[i];
                if (t && t->Active()) t->Refresh();
                if (i < w->Combos_Filtro.size() && w->Combos_Filtro[i]) w->Combos_Filtro[i]->Cargar();
            }
            if (FormModuloDatos->QryMusica->Active())
                Refrescar_Bd_Id(*FormModuloDatos->QryMusica, QStringLiteral("Id"), -1, true);
            // The songs page lists the album's songs as stored now: songs deleted, added or
            // moved here are gone from it or shown, on the album it still stands on.
            if (tTabla* t = FormModuloDatos->TblMusicaCancionesAlbum; t->Active()) t->Refresh();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

// ---- Commands

void TFormMusicaCanciones::Habilitar_Acciones(int Num_Registros) {
    // The base class settles the common commands first, because the next line reads the state it
    // gave AccEditar. Viewing is also allowed when editing is not, provided the list is open and
    // has a song.
    tFormMdi::Habilitar_Acciones(Num_Registros);
    AccVer->setEnabled(AccEditar->isEnabled() || (Dataset() && Dataset()->Active() && !Dataset()->IsEmpty()));
    if (FormPrincipal) FormPrincipal->Habilitar_Acciones_Busqueda();
}

void TFormMusicaCanciones::Actualizar_Accion_Fichero() { Actualizar_Accion_Fichero_Cancion(*AccAbrirDoc, Ds->DataSet()); }

void TFormMusicaCanciones::Operacion_Registro(int Operacion) {
    switch (Operacion) {
        case orEditar:
            // Enter belongs to the grid; in the title filter it applies the filter, and the Enter
            // that settled another filter was that filter's, though the list then has the focus.
            if (m_intro_filtro.isValid() && m_intro_filtro.elapsed() < 500) break;
            // With the focus in a filter, Enter does not open the editor. In the title box it
            // applies the filter; elsewhere it does nothing here.
            if (Foco_Fuera_Grid()) {
                if (edFiltroTitulo->hasFocus()) Ejecutar_Protegido([this] { Aplicar_Filtros(); });
                break;
            }
            Ejecutar(1, false);
            break;
        case orNuevo: Ejecutar(2, false); break;
        case orCopiar: Ejecutar(2, true); break;
        case orEliminar:
            // Delete too: in a filter it clears that filter (eventFilter), never a song.
            if (!Foco_Fuera_Grid()) Ejecutar(3, false);
            break;
        default: break;
    }
}

bool TFormMusicaCanciones::Foco_Fuera_Grid() const {
    // A drop-down list open over the window takes the keys first.
    if (QApplication::activePopupWidget()) return true;
    // Takes the window's own record of its focused widget, which Qt keeps even while another
    // window is active. Without one, or without a grid, the answer is false and the command goes
    // ahead.
    QWidget* f = window()->focusWidget();
    if (!f || !cxGrid) return false;
    return !(f == cxGrid || cxGrid->isAncestorOf(f));
}

void TFormMusicaCanciones::Ejecutar(int Modo, bool Copiar) {
    tDataset* d = Dataset();
    if (!d) return;
    // Adding a blank song is the one mode that works on a closed or empty list. Viewing, editing,
    // deleting and copying need a current row: Ejecutar(2, true) on an empty list returns here,
    // Ejecutar(2, false) goes on.
    if ((Modo != 2 || Copiar) && (!d->Active() || d->IsEmpty())) return;
    if (!m_editor) m_editor = std::make_unique<tUsoEditorCancion>();
    (*m_editor)->Editar_Registro(Modo, true, 0, Copiar);
    // A song added or deleted is carried into the list without reading it again: the record
    // count is taken from the grid here, as no reading of the list tells it.
    if (cxGrid)
        Mostrar_Num_Registros(Num_Registros_Disponibles(cxGrid->ActiveView()));
    else
        Habilitar_Acciones(-1);
    Actualizar_Accion_Fichero();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

// The albums are collected before the deletion, because afterwards the rows that named them are
// gone, and their song counts are updated once it is done.
void TFormMusicaCanciones::Mensaje_Borrar_Disponibles() {
    tDataset* d = Dataset();
    if (!d || !d->Active() || !Comando_Borrar_Disponibles || !FormModuloDatos) return;
    // The albums that lose songs, for their counts afterwards.
    QSet<qint64> albumes;
    {
        // The list is walked with the controls disabled, so that the grid does not follow row by
        // row. The inner block ends the guard before the deletion starts, and the guard also
        // enables them again if a reading fails.
        d->DisableControls();
        const auto fin = qScopeGuard([d] { d->EnableControls(); });
        for (d->First(); !d->Eof(); d->Next()) {
            // The set keeps an album once however many of its songs are listed, and keys of 0 or
            // below are no stored album: 7, 7, 0 and -3 leave just 7.
            const qint64 a = d->FieldByName(QStringLiteral("pAlbum")).AsInteger();
            if (a > 0) albumes.insert(a);
        }
        d->First();
    }
    // When the command returns false nothing more is done, and the album counts stay as they were.
    if (!Comando_Borrar_Disponibles(*this)) return;
    Habilitar_Acciones(-1);
    for (qint64 a : albumes) FormModuloDatos->Actualizar_Num_Canciones(a);
}

// Ties function 48 to this window's class, so that the shell can make it from the number alone. It
// has to run before the window is asked for.
void Registrar_Musica_Canciones() {
    tFormMdi::Registrar(kCanciones, [](QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) -> tFormMdi* {
        return new TFormMusicaCanciones(Propietario, Funcion, Imagen, Modal);
    });
}
