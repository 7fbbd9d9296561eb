// The album songs window.
#include "catalogues/music/MusicaCancionesAlbum.h"

#include "catalogues/common/ColumnasLista.h"
#include "catalogues/music/FicheroCancion.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/UtilFicheros.h"
#include "shell/AbrirDocumento.h"
#include "shell/Comun.h"
#include "shell/ElegirCarpeta.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/EstilosGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr quint8 kMusica = 4;

const std::vector<tColumnaLista> kColumnas = {
    {"Pista", 50, true},         {"sTitulo", 250, true},       {"sInterprete", 100, true},
    {"sCompositor", 100, true},  {"Anio", 50, true},           {"Duracion", 60, true},
    {"sEstilo", 100, true},      {"sCodigo", 80, false},       {"sTituloOriginal", 150, false},
    {"sAlbum", 150, false},      {"sDirector", 100, false},    {"sValoracion", 100, false},
    {"ValoracionNum", 60, false}, {"sPais", 100, false},       {"sIdioma", 100, false},
    {"sIdiomaOriginal", 100, false}, {"BitRate", 60, false},   {"Frecuencia", 60, false},
    {"sFormatoAudio", 100, false}, {"sSoporte", 100, false},   {"sPath", 150, false},
    {"sFichero", 150, false},    {"sExtension", 60, false},    {"sTipoFichero", 100, false},
    {"mLetra", 100, false},      {"mNotas", 100, false},       {"FechaModif", 100, false},
    {"FechaCreacion", 100, false},
};

QAction* Accion(QWidget* Ventana, const char* Nombre, const QString& Texto, const QKeySequence& Tecla,
                QStyle::StandardPixmap Icono) {
    auto* a = new QAction(Icono_Estandar(Ventana, Icono), Texto, Ventana);
    a->setObjectName(QLatin1String(Nombre));
    if (!Tecla.isEmpty()) {
        a->setShortcut(Tecla);
        // Only while the user works in this list: the album editor's own keys stay its own.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    Ventana->addAction(a);
    return a;
}
}  // namespace

TFormMusicaCancionesAlbum::TFormMusicaCancionesAlbum(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormMusicaCancionesAlbum"));
    // A page's content: no frame, no title bar of its own.
    setWindowFlags(Qt::Widget);
    iContextoAyuda = 35020;
    AccAbrirDoc = Accion(this, "AccAbrirDoc", QStringLiteral("Abrir fichero en disco"),
                         QKeySequence(Qt::ALT | Qt::Key_Return), QStyle::SP_FileIcon);
    AccEditar = Accion(this, "AccEditar", QStringLiteral("&Editar canción"), QKeySequence(Qt::Key_Return),
                       QStyle::SP_FileDialogDetailedView);
    AccCrear = Accion(this, "AccCrear", QStringLiteral("&Añadir canción"), QKeySequence(Qt::Key_Insert),
                      QStyle::SP_FileDialogNewFolder);
    AccCopiar = Accion(this, "AccCopiar", QStringLiteral("Copiar canción"), QKeySequence(), QStyle::SP_FileLinkIcon);
    AccEliminar = Accion(this, "AccEliminar", QStringLiteral("E&liminar canción"), QKeySequence(Qt::Key_Delete),
                         QStyle::SP_TrashIcon);
    AccLeerDirectorio = Accion(this, "AccLeerDirectorio", QStringLiteral("Añadir canciones de un directorio"),
                               QKeySequence(), QStyle::SP_DirOpenIcon);
    AccLeerDirectorio->setToolTip(QStringLiteral("Añadir al álbum las canciones de un directorio"));
    connect(AccAbrirDoc, &QAction::triggered, this, [this] { Abrir_Fichero_Cancion(Ds->DataSet()); });
    connect(AccEditar, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar_Cancion(1, false); }); });
    connect(AccCrear, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar_Cancion(2, false); }); });
    connect(AccCopiar, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar_Cancion(2, true); }); });
    connect(AccEliminar, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { Ejecutar_Cancion(3, false); }); });
    connect(AccLeerDirectorio, &QAction::triggered, this, [this] { Ejecutar_Protegido([this] { AccLeerDirectorioClick(); }); });

    tbPpal = Nueva_Barra_Lista(this);
    if (auto* num = findChild<QWidget*>(QStringLiteral("PanelNumReg"))) num->setToolTip(QStringLiteral("Número de registros"));
    MenucxGrid = new QMenu(this);
    MenucxGrid->setObjectName(QStringLiteral("MenucxGrid"));
    const std::pair<const char*, QAction*> botones[] = {{"BtnAbrirDoc", AccAbrirDoc}, {"BtnEditar", AccEditar},
                                                         {"BtnCrear", AccCrear},       {"BtnCopiar", AccCopiar},
                                                         {"BtnEliminar", AccEliminar}, {"BtnLeerDirectorio", AccLeerDirectorio}};
    for (const auto& [nombre, accion] : botones) {
        // The page is narrow: the song commands show their pictures, their texts as hints.
        QToolButton* b = Anadir_Boton_Barra(tbPpal, nombre, accion);
        if (accion != AccLeerDirectorio) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        MenucxGrid->addAction(accion);
        if (accion == AccAbrirDoc || accion == AccEliminar) {
            tbPpal->addSeparator();
            MenucxGrid->addSeparator();
        }
    }

    auto* grid = new tGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid"));
    gvTable = grid->CreateView(tTipoVista::Tabla, QStringLiteral("gvTable"));
    grid->Levels(0)->setObjectName(QStringLiteral("glBand"));
    grid->SetTabsVisible(false);
    gvTable->SetDataSource(Ds);
    gvTable->SetColumnFiltering(false);
    Columnas_Tabla(gvTable, Dataset(), kColumnas);
    if (tColumnaGrid* c = gvTable->GetColumnByFieldName(QStringLiteral("Pista")))
        Preparar_Columna_Alineada(c, Qt::AlignHCenter);
    for (auto* vista : grid->findChildren<QAbstractItemView*>()) vista->installEventFilter(this);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(grid, 1);
    Preparar_Lista();
}

TFormMusicaCancionesAlbum::~TFormMusicaCancionesAlbum() {
    if (tDataset* d = Dataset(); d && m_editor) d->AfterScroll = nullptr;
}

void TFormMusicaCancionesAlbum::Mostrar_Album(qint64 Album, bool Lectura) {
    Id_Album = Album;
    Solo_Lectura = Lectura;
    auto* t = dynamic_cast<tTabla*>(Dataset());
    if (!t) return;
    // In track order.
    const QString orden = QStringLiteral("pAlbum;Pista;sTitulo");
    if (t->IndexFieldNames != orden) {
        if (t->Active()) t->Close();
        t->IndexFieldNames = orden;
    }
    // One statement for every album: stepping through the albums reads each one's songs by key.
    const bool abierta = !t->Active();
    // A new filter on an open table reads it again and stands on its first song already.
    if (abierta || !t->Filtered() || t->Filter() != QLatin1String("pAlbum = ?")) {
        t->SetFilter(QStringLiteral("pAlbum = ?"), {Album});
        t->SetFiltered(true);
        if (abierta) t->Open();
        t->First();
    } else {
        t->SetFilter(QStringLiteral("pAlbum = ?"), {Album});
    }
    // Columns made while the table was closed take their fields' captions now.
    if (abierta || !m_titulada) Titular_Columnas(gvTable, t);
    m_titulada = true;
    // The owner showing its album takes the table's moves (the other window on it may have let
    // them go when it closed).
    if (isVisible()) t->AfterScroll = [this](tDataset& D) {
        if (D.State() == dsBrowse) Al_Desplazar();
    };
    Habilitar_Acciones(-1);
    Actualizar_Accion_Fichero();
}

void TFormMusicaCancionesAlbum::Preparar_Informacion() {
    m_informacion = true;
    Solo_Lectura = true;
    tbPpal->hide();
    MenucxGrid->clear();
}

int TFormMusicaCancionesAlbum::Num_Canciones() const {
    tDataset* d = Dataset();
    return d && d->Active() ? int(d->RecordCount()) : 0;
}

bool TFormMusicaCancionesAlbum::event(QEvent* E) {
    // Escape on a page is not the shared "close the window" command (it would close this list,
    // which is no window): taken as a plain key, it reaches the dialog or window around the
    // page, which closes as Escape closes it anywhere else (an editor with its question).
    if (E->type() == QEvent::ShortcutOverride && !isWindow()) {
        auto* k = static_cast<QKeyEvent*>(E);
        if (k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            E->accept();
            return true;
        }
    }
    // Insert and Delete are the shared add and delete commands' keys too, and those reach this
    // list only to edit: taken here, the keys run this list's own commands (keyPressEvent).
    if (E->type() == QEvent::ShortcutOverride && Accion_De_Tecla(*static_cast<QKeyEvent*>(E))) {
        E->accept();
        return true;
    }
    return tFormMdi::event(E);
}

void TFormMusicaCancionesAlbum::keyPressEvent(QKeyEvent* E) {
    if (E->matches(QKeySequence::Cancel)) {
        E->ignore();
        return;
    }
    if (QAction* a = Accion_De_Tecla(*E)) {
        E->accept();
        a->trigger();
        return;
    }
    tFormMdi::keyPressEvent(E);
}

bool TFormMusicaCancionesAlbum::eventFilter(QObject* Objeto, QEvent* E) {
    if (E->type() == QEvent::KeyPress && qobject_cast<QAbstractItemView*>(Objeto)) {
        if (QAction* a = Accion_De_Tecla(*static_cast<QKeyEvent*>(E))) {
            a->trigger();
            return true;
        }
    }
    return tFormMdi::eventFilter(Objeto, E);
}

QAction* TFormMusicaCancionesAlbum::Accion_De_Tecla(const QKeyEvent& Tecla) const {
    if ((Tecla.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || Tecla.isAutoRepeat()) return nullptr;
    QAction* a = Tecla.key() == Qt::Key_Insert ? AccCrear : Tecla.key() == Qt::Key_Delete ? AccEliminar : nullptr;
    // The song commands are the album editor's page's only (Ejecutar_Cancion's own rule).
    return a && a->isEnabled() && !Solo_Lectura && tbPpal->isVisible() ? a : nullptr;
}

void TFormMusicaCancionesAlbum::FormShow() {
    if (m_informacion) {
        // A page of the music window: the music window stays the list the shared commands reach.
        if (FormMdiActivo == this) FormMdiActivo = Anterior();
    } else if (!m_editor) {
        // The shared song editor is held while the window is shown.
        m_editor = std::make_unique<tUsoEditorCancion>();
    }
    if (tDataset* d = Dataset()) d->AfterScroll = [this](tDataset& D) {
        if (D.State() == dsBrowse) Al_Desplazar();
    };
    Habilitar_Acciones(-1);
    Actualizar_Accion_Fichero();
}

void TFormMusicaCancionesAlbum::FormClose() {
    if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
    m_editor.reset();
}

void TFormMusicaCancionesAlbum::Habilitar_Acciones(int Num_Registros) {
    // The frame's enabling also sets the shared commands: only for the list they act on.
    if (!m_informacion || FormMdiActivo == this) tFormMdi::Habilitar_Acciones(Num_Registros);
    tDataset* d = Ds->DataSet();
    const bool hay = d && d->Active() && !d->IsEmpty();
    if (Solo_Lectura) {
        for (QAction* a : {AccCrear, AccEditar, AccCopiar, AccEliminar, AccLeerDirectorio}) a->setEnabled(false);
        if (auto* b = findChild<QToolButton*>(QStringLiteral("BtnEliminar"))) b->setEnabled(false);
    } else {
        AccLeerDirectorio->setEnabled(AccCrear->isEnabled());
        AccEditar->setEnabled(AccEditar->isEnabled() && hay);
        AccCopiar->setEnabled(AccCopiar->isEnabled() && hay);
        AccEliminar->setEnabled(AccEliminar->isEnabled() && hay);
    }
}

void TFormMusicaCancionesAlbum::Al_Desplazar() { Actualizar_Accion_Fichero(); }

void TFormMusicaCancionesAlbum::Actualizar_Accion_Fichero() { Actualizar_Accion_Fichero_Cancion(*AccAbrirDoc, Ds->DataSet()); }

void TFormMusicaCancionesAlbum::Ejecutar_Cancion(int Modo, bool Copiar) {
    tDataset* d = Ds->DataSet();
    if (!d || Solo_Lectura || !tbPpal->isVisible()) return;
    QAction* accion = Modo == 1 ? AccEditar : Modo == 3 ? AccEliminar : Copiar ? AccCopiar : AccCrear;
    if (!accion->isEnabled()) return;
    if ((Modo == 1 || Modo == 3 || Copiar) && (!d->Active() || d->IsEmpty())) return;
    if (!m_editor) m_editor = std::make_unique<tUsoEditorCancion>();
    if (cxGrid) cxGrid->setFocus();
    const auto fin = qScopeGuard([this] { Despues_Comando(); });
    (*m_editor)->Editar_Registro(Modo, false, Id_Album, Copiar);
}

void TFormMusicaCancionesAlbum::Despues_Comando() {
    // The album's count follows its songs after every command (an album being created has no
    // row yet: its count is written when it is saved).
    if (FormModuloDatos && Id_Album > 0) {
        try {
            FormModuloDatos->Actualizar_Num_Canciones(Id_Album);
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    // The record count too: a song deleted through the editor leaves no reading of the list
    // that would tell it.
    if (cxGrid)
        Mostrar_Num_Registros(Num_Registros_Disponibles(cxGrid->ActiveView()));
    else
        Habilitar_Acciones(-1);
    Al_Desplazar();
    if (Tras_Comando) Tras_Comando();
}

void TFormMusicaCancionesAlbum::AccLeerDirectorioClick() {
    if (Solo_Lectura || !tbPpal->isVisible() || !AccLeerDirectorio->isEnabled()) return;
    const QString carpeta =
        Elegir_Directorio(QStringLiteral("Select the folder which contains the songs that you want to add to the album"),
                          Opciones.sDirMp3.Texto());
    if (carpeta.isEmpty()) return;
    if (carpeta.size() <= 255) Opciones.sDirMp3 = carpeta;
    Leer_Directorio(carpeta);
}

trResultadoImportacionMp3 TFormMusicaCancionesAlbum::Leer_Directorio(const QString& Carpeta, const QString& Mascara) {
    auto* t = dynamic_cast<tTabla*>(Dataset());
    if (!t || !FormModuloDatos) return {};
    const auto fin = qScopeGuard([this] { Despues_Comando(); });
    if (!t->Active()) t->Open();
    tImportacionMp3 importacion(*FormModuloDatos, *t, Id_Album);
    return importacion.Leer_Directorio(Carpeta, Mascara);
}

void TFormMusicaCancionesAlbum::Mensaje_Borrar_Disponibles() {
    if (Solo_Lectura || !tbPpal->isVisible()) return;
    auto* t = dynamic_cast<tTabla*>(Dataset());
    if (!t) return;
    // The deletion repeats the list's filter in a statement of its own, as text: the album's
    // key goes in as a number for it (the list keeps its bound value otherwise).
    const bool filtrada = t->Filtered();
    if (filtrada) t->SetFilter(QStringLiteral("pAlbum = %1").arg(Id_Album));
    const auto fin = qScopeGuard([this, t, filtrada] {
        if (filtrada) t->SetFilter(QStringLiteral("pAlbum = ?"), {Id_Album});
        Despues_Comando();
    });
    tFormMdi::Mensaje_Borrar_Disponibles();
}

void TFormMusicaCancionesAlbum::Operacion_Registro(int Operacion) {
    // The shared edit command (Enter, a double click); the others go through the window's own.
    if (Operacion == orEditar) AccEditar->trigger();
}

tFormMdi* TFormMusicaCancionesAlbum::Ventana_Musica() const {
    tFormMdi* m = Anterior();
    return m && m != this && (m->pFuncion & 0x7F) == kMusica ? m : nullptr;
}

void TFormMusicaCancionesAlbum::Mensaje_Buscar(bool Repetir) {
    if (tFormMdi* m = Ventana_Musica()) Enviar_Mensaje(m, WM_BUSCAR, Repetir ? 1 : 0);
}

void TFormMusicaCancionesAlbum::Mensaje_Localizar() {
    if (tFormMdi* m = Ventana_Musica()) Enviar_Mensaje(m, WM_LOCALIZAR);
}
