// The song editor.
#include "catalogues/music/EditarCancion.h"

#include "catalogues/common/PartesEditor.h"
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/NombresMusica.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Function numbers. The first two tell which list the editor works for, and Editar_Registro
// chooses between them; the others tell a name field's picker and Tras_Aceptar which table its
// names belong to. kContactos is the one that also needs an activity.
constexpr quint8 kCanciones = 48, kCancionesAlbum = 49, kEstilos = 45, kPaises = 26, kContactos = 46;

// The shared dialog and how many windows hold it.
QPointer<TFormEditarCancion> g_editor;
// Changed only by the constructor and destructor of tUsoEditorCancion. The QPointer beside it
// turns null by itself when the dialog is destroyed, so it never dangles.
int g_usos = 0;
}  // namespace

// Builds the dialog once for many commands: whatever belongs to a single command is set later, by
// Editar_Registro and Mostrar_Propio. Both pages and the lyrics memo are made before Preparar, so
// the base class finds the controls in place when it prepares the window.
TFormEditarCancion::TFormEditarCancion(QWidget* Padre)
    : TFormEditarItem(nullptr, kCanciones, 35024, false, QStringLiteral("sTitulo"), Padre, tForma::Sencillo) {
    setObjectName(QStringLiteral("FormEditarCancion"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional();
    if (auto* logica = findChild<QGroupBox*>(QStringLiteral("gbUbicacionLogica")))
        logica->setTitle(QStringLiteral(" Ubicación lógica (seleccione el fichero que contiene la canción) "));
    // The lyrics go before the notes.
    tsLetra = Nueva_Pagina_Memo(PageControl, QStringLiteral("tsLetra"), Ds, QStringLiteral("sTitulo"), mLetra,
                                QStringLiteral("mLetra"));
    Vigilar(mLetra);
    // Inserting at the index of the notes page pushes that page one place to the right. Were
    // tsNotas not in the tabs, indexOf would give -1 and Qt would append the lyrics at the end.
    PageControl->insertTab(PageControl->indexOf(tsNotas), tsLetra, QStringLiteral("Letra"));
    resize(640, 520);
    setMinimumSize(600, 500);
    Preparar();
    if (FormComun) FormComun->Asignar_Memo(mLetra);
}

TFormEditarCancion* TFormEditarCancion::Compartido() { return g_editor.data(); }

// Makes a row with an edit and its picker button and returns the row, which is what goes into the
// grid; the edit and the button come back through the reference parameters. Actividad counts from
// 0 (0 artist, 1 composer, 2 conductor) and is -1 for styles and countries, where Abrir_Selector
// doesn't read it.
QWidget* TFormEditarCancion::Campo_Nombres(QWidget* Padre, tDBEdit*& Edit_, const QString& Nombre, const QString& Campo,
                                           int Longitud, QToolButton*& Boton, const QString& Nombre_Boton, int Funcion,
                                           int Actividad) {
    auto* fila = new QWidget(Padre);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    Edit_ = Edit(fila, Nombre, Campo, Longitud);
    h->addWidget(Edit_, 1);
    // The lambda outlives this call, so it captures a copy of the pointer: Edit_ is a reference
    // belonging to the caller, and the button must go on opening the picker for this very field.
    tDBEdit* e = Edit_;
    Boton = Campo_Valores(fila, e, Nombre_Boton, [this, e, Funcion, Actividad] { Abrir_Selector(e, Funcion, Actividad); });
    h->addWidget(Boton);
    return fila;
}

void TFormEditarCancion::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    // The next free row of the page; fi does the same inside the information box. The last control
    // of a row carries the ++, so a control added to a row must go before it or take the ++ over.
    int f = 0;
    edTitulo->setMaxLength(75);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblTitulo"), QStringLiteral("&Título de la canción"), edTitulo), f, 0);
    g->addWidget(edTitulo, f++, 1);
    edTituloOriginal = Edit(tsDatos, QStringLiteral("edTituloOriginal"), QStringLiteral("sTituloOriginal"), 75);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblTituloOriginal"), QStringLiteral("Títu&lo original"),
                          edTituloOriginal),
                 f, 0);
    g->addWidget(edTituloOriginal, f++, 1);

    auto* info = new QGroupBox(QStringLiteral(" Información sobre la canción "), tsDatos);
    info->setObjectName(QStringLiteral("gbInformacion"));
    auto* gi = new QGridLayout(info);
    int fi = 0;
    // The album list offers the albums by title; a name typed that is no album creates nothing.
    const tFilaLookup album = Crear_Lookup(info, QStringLiteral("luAlbum"), QStringLiteral("pAlbum"), 4, QString(),
                                           QStringLiteral("BtnLimpiarAlbum"));
    luAlbum = album.Combo;
    BtnLimpiarAlbum = album.Limpiar;
    luAlbum->OnNewLookupDisplayText = nullptr;
    luAlbum->SetListField(QStringLiteral("sTitulo"));
    if (FormModuloDatos) luAlbum->SetListSource(FormModuloDatos->Fuente_Datos(QStringLiteral("DsluMusica")));
    gi->addWidget(Etiqueta(info, QStringLiteral("LblAlbum"), QStringLiteral("Ál&bum"), luAlbum), fi, 0);
    gi->addWidget(album.Fila, fi++, 1, 1, 5);

    edPista = Edit(info, QStringLiteral("edPista"), QStringLiteral("Pista"), 4);
    edAnio = Edit(info, QStringLiteral("edAnio"), QStringLiteral("Anio"), 4);
    edDuracion = Edit(info, QStringLiteral("edDuracion"), QStringLiteral("Duracion"));
    for (tDBEdit* e : {edPista, edAnio, edDuracion}) e->setMaximumWidth(80);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblPista"), QStringLiteral("&Pista "), edPista), fi, 0);
    gi->addWidget(edPista, fi, 1);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblAnio"), QStringLiteral("Añ&o"), edAnio), fi, 2);
    gi->addWidget(edAnio, fi, 3);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblDuracion"), QStringLiteral("D&uración"), edDuracion), fi, 4);
    gi->addWidget(edDuracion, fi++, 5);

    QWidget* estilo = Campo_Nombres(info, edEstilo, QStringLiteral("edEstilo"), QStringLiteral("sEstilo"), 75,
                                    BtnSelecEstilo, QStringLiteral("BtnSelecEstilo"), kEstilos, -1);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblEstilo"), QStringLiteral("E&stilo"), edEstilo), fi, 0);
    gi->addWidget(estilo, fi, 1, 1, 3);
    edCodigo = Edit(info, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblCodigo"), QStringLiteral("Cód&igo"), edCodigo), fi, 4);
    gi->addWidget(edCodigo, fi++, 5);
    // The artist field takes 150 characters, twice as many as the other name fields.
    QWidget* interprete = Campo_Nombres(info, edInterprete, QStringLiteral("edInterprete"), QStringLiteral("sInterprete"),
                                        150, BtnSelecInterprete, QStringLiteral("BtnSelecInterprete"), kContactos, 0);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblInterprete"), QStringLiteral("Inté&rprete"), edInterprete), fi, 0);
    gi->addWidget(interprete, fi++, 1, 1, 5);
    QWidget* pais = Campo_Nombres(info, edPais, QStringLiteral("edPais"), QStringLiteral("sPais"), 75,
                                  BtnSelecNacionalidad, QStringLiteral("BtnSelecNacionalidad"), kPaises, -1);
    gi->addWidget(Etiqueta(info, QStringLiteral("LblPais"), QStringLiteral("&Nacionalidad"), edPais), fi, 0);
    gi->addWidget(pais, fi++, 1, 1, 5);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    gi->setColumnStretch(5, 1);
    g->addWidget(info, f++, 0, 1, 2);

    auto* otros = new QGroupBox(QStringLiteral(" Otros artistas que intervienen en la canción "), tsDatos);
    otros->setObjectName(QStringLiteral("gbOtrosArtistas"));
    auto* go = new QGridLayout(otros);
    QWidget* director = Campo_Nombres(otros, edDirector, QStringLiteral("edDirector"), QStringLiteral("sDirector"), 75,
                                      BtnSelecDirector, QStringLiteral("BtnSelecDirector"), kContactos, 2);
    go->addWidget(Etiqueta(otros, QStringLiteral("LblDirector"), QStringLiteral("&Director"), edDirector), 0, 0);
    go->addWidget(director, 0, 1);
    QWidget* compositor = Campo_Nombres(otros, edCompositor, QStringLiteral("edCompositor"),
                                        QStringLiteral("sCompositor"), 75, BtnSelecCompositor,
                                        QStringLiteral("BtnSelecCompositor"), kContactos, 1);
    go->addWidget(Etiqueta(otros, QStringLiteral("LblCompositor"), QStringLiteral("Co&mpositor"), edCompositor), 1, 0);
    go->addWidget(compositor, 1, 1);
    go->setColumnStretch(1, 1);
    g->addWidget(otros, f++, 0, 1, 2);
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
}

void TFormEditarCancion::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsAdicional, QStringLiteral("PanelInfoAdicional"), Ds, QStringLiteral("sTitulo")));

    auto* adicional = new QGroupBox(QStringLiteral(" Información adicional "), tsAdicional);
    adicional->setObjectName(QStringLiteral("gbAdicional"));
    auto* ga = new QGridLayout(adicional);
    // Makes a combo bound to a field of the song. It is editable, so the values are suggestions: a
    // bit rate or frequency outside the list can still be typed.
    const auto combo = [&](const char* Nombre, const char* Campo, const QStringList& Valores) {
        auto* c = new tDBComboBox(adicional);
        c->setObjectName(QLatin1String(Nombre));
        c->setEditable(true);
        c->addItems(Valores);
        // Numbers: nothing to translate.
        Marcar_Texto_Programa(c);
        c->SetDataSource(Ds);
        c->SetDataField(QLatin1String(Campo));
        Vigilar(c);
        return c;
    };
    cbCalidad = combo("cbCalidad", "BitRate",
                      QStringLiteral("8;16;24;32;40;48;56;64;80;96;112;128;144;160;176;192;224;256;288;320;352;384;416;448")
                          .split(QLatin1Char(';')));
    cbMuestreo = combo("cbMuestreo", "Frecuencia",
                       QStringLiteral("8000;11025;12000;16000;22050;24000;32000;44100;48000").split(QLatin1Char(';')));
    ga->addWidget(Etiqueta(adicional, QStringLiteral("LblCalidad"), QStringLiteral("Ca&lidad"), cbCalidad), 0, 0);
    ga->addWidget(cbCalidad, 0, 1);
    ga->addWidget(Etiqueta(adicional, QStringLiteral("LblMuestreo"), QStringLiteral("&Muestreo"), cbMuestreo), 0, 2);
    ga->addWidget(cbMuestreo, 0, 3);
    const tFilaLookup formato =
        Crear_Lookup(adicional, QStringLiteral("luFormatoAudio"), QStringLiteral("pFormatoAudio"), 38,
                     QStringLiteral("BtnFormatoAudio"), QStringLiteral("BtnLimpiarFormatoAudio"));
    luFormatoAudio = formato.Combo;
    ga->addWidget(Etiqueta(adicional, QStringLiteral("LblFormatoAudio"), QStringLiteral("&Formato de audio"),
                           luFormatoAudio),
                  1, 0);
    ga->addWidget(formato.Fila, 1, 1, 1, 3);
    ga->setColumnStretch(1, 1);
    ga->setColumnStretch(3, 1);
    v->addWidget(adicional);

    const tGrupoIdiomas idiomas = Crear_Grupo_Idiomas(tsAdicional);
    luIdioma = idiomas.Idioma;
    luIdiomaOriginal = idiomas.Idioma_Original;
    // The shared language group brings its own caption; it is changed only if the label is found
    // by its object name.
    if (auto* l = idiomas.Grupo->findChild<QLabel*>(QStringLiteral("LblIdioma"))) l->setText(QStringLiteral("I&dioma principal"));
    v->addWidget(idiomas.Grupo);

    auto* valoracion = new QGroupBox(QStringLiteral(" Valoración "), tsAdicional);
    valoracion->setObjectName(QStringLiteral("gbValoracion"));
    auto* gv = new QGridLayout(valoracion);
    const tFilaLookup fila = Crear_Lookup_Valoracion(valoracion);
    luValoracion = fila.Combo;
    gv->addWidget(Etiqueta(valoracion, QStringLiteral("LblValoracion"), QStringLiteral("&Valoración"), luValoracion), 0, 0);
    gv->addWidget(fila.Fila, 0, 1);
    gv->setColumnStretch(1, 1);
    v->addWidget(valoracion);
    v->addStretch(1);
    Insertar_Pagina(tsAdicional, QStringLiteral("Adicional"));
}

// ---- A command

int TFormEditarCancion::Editar_Registro(int Modo, bool Lista_Canciones, qint64 Id_Album, bool Copiar) {
    m_id_album = Id_Album;
    // The dialog is reused from one command to the next, so the albums noted by the previous one
    // are cleared. Otherwise an old m_album_borrado or m_album_inicial could make the wrong album
    // be counted again.
    m_album_inicial = m_album_grabado = m_album_borrado = 0;
    // The function is set before the base class runs the command, since it tells which list's data
    // the command works on.
    Asignar_Funcion(Lista_Canciones ? kCanciones : kCancionesAlbum);
    TFormEditarItem::Editar_Registro(Modo, Copiar);
    // The base class's own return value is dropped; callers get the dialog result, which the
    // override below compares with Accepted.
    return result();
}

bool TFormEditarCancion::Editar_Registro(int Modo, bool Copiar) {
    return Editar_Registro(Modo, true, 0, Copiar) == QDialog::Accepted;
}

// Turns a missing or null album into 0, the value that stands for "no album" throughout this
// class. Negative keys pass unchanged, as an album still being created has one.
qint64 TFormEditarCancion::Album_De(const QVariant& Valor) {
    return Valor.isValid() && !Valor.isNull() ? Valor.toLongLong() : 0;
}

// Prepares what is the song's own each time a record is shown: it notes the starting album, ties
// the song to its album if there is one, and enables the album list and the pickers according to
// the mode.
void TFormEditarCancion::Mostrar_Propio() {
    tDataset* d = Dataset();
    if (Editable() && d) {
        // Read before the field is overwritten below; afterwards the album the song came from
        // could no longer be told, and Tras_Post compares against it.
        m_album_inicial = Album_De(Valor_Registro(d, QStringLiteral("pAlbum")));
        // From an album's own list the song stays with that album.
        if (m_id_album != 0) d->FieldByName(QStringLiteral("pAlbum")).SetValue(m_id_album);
    }
    if (auto* barra = findChild<QWidget*>(QStringLiteral("PanelInfoLetra"))) Colorear_Controles(barra, 0);
    // The album can be chosen only while editing and only from the general songs list. A song
    // opened from an album's list has m_id_album set, so both the combo and its clear button are
    // disabled.
    const bool album_libre = Editable() && m_id_album == 0;
    luAlbum->setEnabled(album_libre);
    BtnLimpiarAlbum->setEnabled(album_libre);
    // The pickers also need the Selector_Valores callback to be installed; until then the buttons
    // stay disabled and the names are typed by hand.
    for (QToolButton* b : {BtnSelecEstilo, BtnSelecInterprete, BtnSelecNacionalidad, BtnSelecDirector, BtnSelecCompositor})
        b->setEnabled(Editable() && bool(TFormEditarMusica::Selector_Valores));
}

// The mode parameter is left unnamed because the same input controls are assigned whether or not
// the record can be edited.
void TFormEditarCancion::Preparar_Entrada(bool) {
    Asignar_Control_Numero(edPista, 0, false);
    Asignar_Control_Numero(edAnio, 0, false);
    Asignar_Control_Duracion(edDuracion, true);
    Asignar_Control_Numero_Combo(cbCalidad, 0, false);
    Asignar_Control_Numero_Combo(cbMuestreo, 0, false);
}

void TFormEditarCancion::Marcar_Pestanas_Propias() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return;
    // The lyrics tab is marked from the field in the dataset, while the additional tab is marked
    // from the texts its controls show. The audio format is not among the controls looked at.
    Marcar_Pestana_Datos(d, PageControl, tsLetra, QStringLiteral("mLetra"));
    Marcar_Pestana(PageControl, tsAdicional,
                   Controles_Con_Texto({cbCalidad, cbMuestreo, luValoracion, luIdioma, luIdiomaOriginal}));
}

// Sets the fields the user doesn't decide and takes a copy of what is about to be saved, which
// Tras_Post and Tras_Aceptar use later without reading the dataset again.
void TFormEditarCancion::Reglas_Campos() {
    tDataset* d = Dataset();
    if (!d) return;
    // Only a new song gets the current user, and only in a multiuser database; editing a song
    // leaves its pUsuario as it was.
    if (d->State() == dsInsert && Es_Multiusuario())
        d->FieldByName(QStringLiteral("pUsuario")).SetValue(Id_Usuario_Actual);
    // A song of an album's own list is saved in that album, whatever reached the field.
    if (m_id_album != 0) d->FieldByName(QStringLiteral("pAlbum")).SetValue(m_id_album);
    // Must come after the album is forced above, so that it holds the album really saved and not
    // one left in the field.
    m_album_grabado = Album_De(Valor_Registro(d, QStringLiteral("pAlbum")));
    // The lambda reads a field as text. The five names are kept in members because they are needed
    // after the save, when the dataset may no longer stand on this song.
    const auto texto = [d](const char* Campo) { return Valor_Registro(d, QLatin1String(Campo)).toString(); };
    m_estilo = texto("sEstilo");
    m_pais = texto("sPais");
    m_interprete = texto("sInterprete");
    m_compositor = texto("sCompositor");
    m_director = texto("sDirector");
}

// Recounts songs only when the album changed. A song moved from album 12 to 15 has m_album_inicial
// 12 and m_album_grabado 15, so both are counted again; a change of title alone leaves the two
// equal and nothing is done. For a song tied to an album (m_id_album not 0) no count is made here.
void TFormEditarCancion::Tras_Post() {
    // Counted in the song's own transaction: both albums' counts are right or the song is not saved.
    if (m_id_album != 0 || m_album_grabado == m_album_inicial || !FormModuloDatos) return;
    // The album left comes first, then the one joined; each call deals with a single album, so a
    // move needs both.
    FormModuloDatos->Actualizar_Num_Canciones(m_album_inicial);
    FormModuloDatos->Actualizar_Num_Canciones(m_album_grabado);
}

// Adds the names of the saved song to the lists they come from, provided some name field was
// marked as changed in Bds_Aux_Modificadas. The song is already accepted at this point, so a
// failure here must not look like a failure to save it.
void TFormEditarCancion::Tras_Aceptar() {
    if (!Bds_Aux_Modificadas || !FormModuloDatos) return;
    try {
        tAdicionNombresMusica adicion(*FormModuloDatos);
        adicion.Anadir(m_estilo, kEstilos);
        adicion.Anadir(m_pais, kPaises);
        // The last argument is the activity counted from 0, the same numbers the pickers get in
        // Crear_Pagina_Datos: 0 artist, 1 composer, 2 conductor. Styles and countries have none.
        adicion.Anadir(m_interprete, kContactos, 0);
        adicion.Anadir(m_compositor, kContactos, 1);
        adicion.Anadir(m_director, kContactos, 2);
    } catch (const std::exception& e) {
        // The exception ends here, in the error file: the song stays saved, and the names that
        // followed the failing one are not added.
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Canción: nombres\r") + QString::fromUtf8(e.what()));
    }
}

// The album is noted while the record still exists; once it is deleted, the dataset can no longer
// tell which album the song was in.
void TFormEditarCancion::Antes_De_Borrar() { m_album_borrado = Album_De(Valor_Registro(Dataset(), QStringLiteral("pAlbum"))); }

void TFormEditarCancion::Tras_Borrar(qint64) {
    // Only a real album is counted again: 0 means the song had none, and a key below 0 is
    // provisional. When the song was deleted from an album's own list, no count is made here.
    if (m_id_album == 0 && m_album_borrado > 0 && FormModuloDatos) FormModuloDatos->Actualizar_Num_Canciones(m_album_borrado);
}

// ---- Name pickers

void TFormEditarCancion::Abrir_Selector(tDBEdit* Edit_, int Funcion, int Actividad) {
    // Nothing happens without the callback, outside editing or without the data module, so the
    // code below can use all three without checking again.
    const auto& selector = TFormEditarMusica::Selector_Valores;
    if (!selector || !Editable() || !FormModuloDatos) return;
    // Styles and countries have a lookup source found by function number, and their list needs no
    // filter. Contacts go on to the filtered path below.
    if (Funcion != kContactos) {
        selector(this, Edit_, FormModuloDatos->DataSource_De_Funcion(quint8(Funcion)), quint8(Funcion),
                 Funcion == kEstilos ? QStringLiteral("AccEstilosMusica") : QStringLiteral("AccPaises"),
                 Tecla_Seleccion);
        return;
    }
    // The contacts with the field's activity, and a contact made in the picker gets it.
    Seleccionar_Para_Actividad(*FormModuloDatos->TblLuAgendaMusica, Filtro_Actividad_Musica(Actividad + 1),
                               TFormAgendaMusica::Actividad_Seleccion, Actividad, [&] {
                                   // Runs with the list already narrowed. The composer field has
                                   // Actividad 1, so the filter was asked for index 2 and tests
                                   // the second character of sActividad, while Actividad_Seleccion
                                   // takes the 1 as it is. The lambda captures by reference, so it
                                   // must be run before Abrir_Selector returns.
                                   selector(this, Edit_, FormModuloDatos->Fuente_Datos(QStringLiteral("DsLuAgendaMusica")),
                                            0, QStringLiteral("AccAgendaMusica"), Tecla_Seleccion);
                               });
}

// ---- The shared dialog

tUsoEditorCancion::tUsoEditorCancion() {
    // A second window finds the dialog made and just adds its hold. The count rises only after the
    // dialog exists, so if its constructor throws, no hold is left counted.
    if (!g_editor) g_editor = new TFormEditarCancion();
    ++g_usos;
}

// With two windows holding the dialog, the first release takes the count from 2 to 1 and leaves;
// the second brings it to 0 and destroys the dialog.
tUsoEditorCancion::~tUsoEditorCancion() {
    if (--g_usos > 0) return;
    g_usos = 0;
    // Deleting clears the QPointer, so the next hold makes a new dialog. If the dialog was already
    // gone, data() is null and the delete does nothing.
    delete g_editor.data();
}

// Reads the shared pointer at each use instead of keeping a copy, so every hold reaches the same
// dialog and gets null, not a stale address, if it has been destroyed.
TFormEditarCancion* tUsoEditorCancion::operator->() const { return g_editor.data(); }
TFormEditarCancion* tUsoEditorCancion::Editor() const { return g_editor.data(); }
