// Every window built on the base form shows English: each of its design texts has its row in
// the translation source, the row turns it into English, and the table the build lays out
// beside the program holds exactly the source's rows.
#include "catalogues/books/EditarLibro.h"
#include "shell/BotonCalculadora.h"
#include "shell/BotonFecha.h"
#include "shell/Calculadora.h"
#include "shell/FormEstructuraBd.h"
#include "shell/FormProgresoPackDatos.h"
#include "catalogues/books/Libros.h"
#include "catalogues/common/ModuloLista.h"
#include "catalogues/loans/EditarPrestamo.h"
#include "catalogues/movies/AccesoIMDB.h"
#include "catalogues/music/AccesoCDDB.h"
#include "catalogues/loans/Prestamos.h"
#include "catalogues/magazines/Articulos.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/magazines/EditarRevista.h"
#include "catalogues/magazines/EditarTipoRevista.h"
#include "catalogues/magazines/Revistas.h"
#include "catalogues/magazines/TipoRevista.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/EditarAgendaPeliculas.h"
#include "catalogues/movies/EditarPelicula.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "catalogues/reference/Agenda.h"
#include "catalogues/reference/TiposFichero.h"
#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/EditarUbicacion.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/SelecUbicacion.h"
#include "catalogues/reference/Soportes.h"
#include "catalogues/reference/Ubicaciones.h"
#include "catalogues/software/EditarPrograma.h"
#include "catalogues/software/Programas.h"
#include "data/PaqueteDatos.h"
#include "documents/BotoneraWpTools.h"
#include "documents/EditorRtf.h"
#include "documents/QRepPreview.h"
#include "documents/VerMemo.h"
#include "documents/VerImagenes.h"
#include "documents/VerImagenesPrintDlg.h"
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/ColeccionesMusica.h"
#include "catalogues/music/EditarColeccionMusica.h"
#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/music/Musica.h"
#include "shell/AcercaDe.h"
#include "shell/BuscarTexto.h"
#include "shell/LocalizarRegistro.h"
#include "shell/HacerBackup.h"
#include "shell/RestaurarBackup.h"
#include "shell/ReindexarBD.h"
#include "base/Avisos.h"
#include "shell/FormAvisos.h"
#include "shell/Calendario.h"
#include "shell/Calculadora.h"
#include "shell/OpcionesOrtografia.h"
#include "shell/VisorAyuda.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "shell/AvisoDatosInseguros.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/Opciones.h"
#include "shell/PalabraAcceso.h"
#include "shell/Password.h"
#include "shell/ConexionServidor.h"
#include "shell/Principal.h"
#include "shell/Progreso.h"
#include "base/TablaIdioma.h"
#include "tests/common/CarpetaPrueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include "shell/grids/Config.h"
#include "shell/grids/EditarConfig.h"
#include "shell/grids/FormConfig.h"
#include "tests/common/BdPrueba.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include "shell/grids/MenucxGrid.h"

#include <QtTest>
#include <functional>
#include <map>
#include <memory>

namespace {
using tFabrica = std::function<std::unique_ptr<QWidget>()>;

// A window with every part it builds only when first shown (a module window's information
// pages, a grid menu's items) built, so that all of its texts are there to walk.
std::unique_ptr<QWidget> Completa(const tFabrica& Fabrica) {
    // The window takes its texts while it is being built, so whichever language table is open at
    // this call decides whether they come out in the design words or in English. Callers open or
    // close the table first.
    std::unique_ptr<QWidget> w = Fabrica();
    // qobject_cast gives null for a window of another class, so this step and the next pass over
    // windows without late parts. Both run before the window is handed back, under the same table
    // as the constructor.
    if (auto* m = qobject_cast<TFormModuloLista*>(w.get())) m->Construir_Paginas_Info();
    if (auto* m = qobject_cast<TFormMenucxGrid*>(w.get())) m->Asegurar_Items();
    return w;
}

// Every window on the base form built so far. A new window gets its line here.
const std::vector<std::pair<QString, tFabrica>>& Ventanas() {
    // Built once, at the first call, and kept in the same order from then on, so an index handed
    // out by ventanas_data() still names the same window in ventanas(). The entries are factories
    // and not windows because a widget needs the running application and because the tests build a
    // window more than once, with and without the table. The name must be the exact class name: it
    // is also the sForm under which the window's rows are looked up.
    static const std::vector<std::pair<QString, tFabrica>> v = {
        {QStringLiteral("TFormAvisos"), [] { return std::unique_ptr<QWidget>(new TFormAvisos); }},
        {QStringLiteral("TFormAcercade"), [] { return std::unique_ptr<QWidget>(new TFormAcercade); }},
        {QStringLiteral("TFormPassword"), [] { return std::unique_ptr<QWidget>(new TFormPassword); }},
        {QStringLiteral("TFormBuscarTexto"), [] { return std::unique_ptr<QWidget>(new TFormBuscarTexto); }},
        {QStringLiteral("TFormLocalizarRegistro"), [] { return std::unique_ptr<QWidget>(new TFormLocalizarRegistro); }},
        {QStringLiteral("TFormConexionServidor"), [] { return std::unique_ptr<QWidget>(new TFormConexionServidor); }},
        {QStringLiteral("TFmCalendario"), [] { return std::unique_ptr<QWidget>(new TFmCalendario); }},
        {QStringLiteral("TFmCalculadora"), [] { return std::unique_ptr<QWidget>(new TFmCalculadora); }},
        {QStringLiteral("TFormVisorAyuda"), [] { return std::unique_ptr<QWidget>(new TFormVisorAyuda); }},
        {QStringLiteral("TFormOpcionesOrtografia"), [] { return std::unique_ptr<QWidget>(new TFormOpcionesOrtografia); }},
        {QStringLiteral("TFormPalabraAcceso"), [] { return std::unique_ptr<QWidget>(new TFormPalabraAcceso); }},
        {QStringLiteral("TFormPrincipal"), [] { return std::unique_ptr<QWidget>(new TFormPrincipal); }},
        // Never shown, but its actions and menus are the record commands every list shows.
        {QStringLiteral("TFormComun"), [] { return std::unique_ptr<QWidget>(new TFormComun); }},
        // The module window of a catalogue whose own window is not there yet.
        {QStringLiteral("tFormMdiProvisional"),
         [] { return std::unique_ptr<QWidget>(new tFormMdiProvisional(nullptr, 1, 0, false)); }},
        {QStringLiteral("TFormProgreso"), [] { return std::unique_ptr<QWidget>(new TFormProgreso); }},
        {QStringLiteral("TFormAvisoDatosInseguros"), [] { return std::unique_ptr<QWidget>(new TFormAvisoDatosInseguros); }},
        {QStringLiteral("TFormHacerBackup"), [] { return std::unique_ptr<QWidget>(new TFormHacerBackup); }},
        {QStringLiteral("TFormRestaurarBackup"), [] { return std::unique_ptr<QWidget>(new TFormRestaurarBackup); }},
        {QStringLiteral("TFormReindexarBD"), [] { return std::unique_ptr<QWidget>(new TFormReindexarBD); }},
        {QStringLiteral("TFormProgresoPackDatos"), [] { return std::unique_ptr<QWidget>(new TFormProgresoPackDatos); }},
        {QStringLiteral("TFormBotoneraWpTools"), [] { return std::unique_ptr<QWidget>(new TFormBotoneraWpTools); }},
        {QStringLiteral("TFormEditarDocRtf"), [] { return std::unique_ptr<QWidget>(new TFormEditarDocRtf); }},
        {QStringLiteral("TFormQRepPreview"), [] { return std::unique_ptr<QWidget>(new TFormQRepPreview(nullptr, true, true)); }},
        {QStringLiteral("TFormVerMemo"),
         [] { return std::unique_ptr<QWidget>(new TFormVerMemo(nullptr, nullptr, QStringLiteral("mNotas"), QStringLiteral("sTitulo"))); }},
        {QStringLiteral("TFormVerImagenes"),
         [] { return std::unique_ptr<QWidget>(new TFormVerImagenes(nullptr, QStringLiteral("%s"), QStringLiteral("sTitulo"),
                                                                  QStringLiteral("Imagen"), QString(), QString(), true)); }},
        {QStringLiteral("TFormVerImagenesPrintDlg"),
         [] { return std::unique_ptr<QWidget>(new TFormVerImagenesPrintDlg(QImage(10, 10, QImage::Format_RGB32),
                                                                          QStringLiteral("A title"), QString(), QString())); }},
        // The catalogues' item editors.
        {QStringLiteral("TFormEditarLibro"), [] { return std::unique_ptr<QWidget>(new TFormEditarLibro); }},
        {QStringLiteral("TFormEditarPrograma"), [] { return std::unique_ptr<QWidget>(new TFormEditarPrograma); }},
        // The module windows.
        {QStringLiteral("TFormProgramas"), [] { return std::unique_ptr<QWidget>(new TFormProgramas(nullptr, 5, 0, false)); }},
        // The lookup tables' edit dialogs and list windows.
        {QStringLiteral("TFormEditarMateria"), [] { return std::unique_ptr<QWidget>(new TFormEditarMateria); }},
        {QStringLiteral("TFormMaterias"), [] { return std::unique_ptr<QWidget>(new TFormMaterias(nullptr, 10, 0, true)); }},
        {QStringLiteral("TFormEditarTema"), [] { return std::unique_ptr<QWidget>(new TFormEditarTema); }},
        {QStringLiteral("TFormTemas"), [] { return std::unique_ptr<QWidget>(new TFormTemas(nullptr, 11, 0, true)); }},
        {QStringLiteral("TFormEditarColeccion"), [] { return std::unique_ptr<QWidget>(new TFormEditarColeccion); }},
        {QStringLiteral("TFormColecciones"), [] { return std::unique_ptr<QWidget>(new TFormColecciones(nullptr, 8, 0, true)); }},
        {QStringLiteral("TFormEditarFormato"), [] { return std::unique_ptr<QWidget>(new TFormEditarFormato); }},
        {QStringLiteral("TFormFormatos"), [] { return std::unique_ptr<QWidget>(new TFormFormatos(nullptr, 7, 0, true)); }},
        {QStringLiteral("TFormEditarNivel"), [] { return std::unique_ptr<QWidget>(new TFormEditarNivel); }},
        {QStringLiteral("TFormNiveles"), [] { return std::unique_ptr<QWidget>(new TFormNiveles(nullptr, 13, 0, true)); }},
        {QStringLiteral("TFormEditarValoracion"), [] { return std::unique_ptr<QWidget>(new TFormEditarValoracion); }},
        {QStringLiteral("TFormValoraciones"), [] { return std::unique_ptr<QWidget>(new TFormValoraciones(nullptr, 14, 0, true)); }},
        {QStringLiteral("TFormEditarIdioma"), [] { return std::unique_ptr<QWidget>(new TFormEditarIdioma); }},
        {QStringLiteral("TFormIdiomas"), [] { return std::unique_ptr<QWidget>(new TFormIdiomas(nullptr, 12, 0, true)); }},
        {QStringLiteral("TFormEditarTipoSoporte"), [] { return std::unique_ptr<QWidget>(new TFormEditarTipoSoporte); }},
        {QStringLiteral("TFormTipoSoporte"), [] { return std::unique_ptr<QWidget>(new TFormTipoSoporte(nullptr, 17, 0, true)); }},
        {QStringLiteral("TFormEditarEncuadernacion"), [] { return std::unique_ptr<QWidget>(new TFormEditarEncuadernacion); }},
        {QStringLiteral("TFormEncuadernacion"), [] { return std::unique_ptr<QWidget>(new TFormEncuadernacion(nullptr, 24, 0, true)); }},
        {QStringLiteral("TFormEditarPais"), [] { return std::unique_ptr<QWidget>(new TFormEditarPais); }},
        {QStringLiteral("TFormPaises"), [] { return std::unique_ptr<QWidget>(new TFormPaises(nullptr, 26, 0, true)); }},
        {QStringLiteral("TFormEditarPlataforma"), [] { return std::unique_ptr<QWidget>(new TFormEditarPlataforma); }},
        {QStringLiteral("TFormPlataformas"), [] { return std::unique_ptr<QWidget>(new TFormPlataformas(nullptr, 33, 0, true)); }},
        {QStringLiteral("TFormEditarTipoPrograma"), [] { return std::unique_ptr<QWidget>(new TFormEditarTipoPrograma); }},
        {QStringLiteral("TFormTipoPrograma"), [] { return std::unique_ptr<QWidget>(new TFormTipoPrograma(nullptr, 34, 0, true)); }},
        {QStringLiteral("TFormEditarTipoLicencia"), [] { return std::unique_ptr<QWidget>(new TFormEditarTipoLicencia); }},
        {QStringLiteral("TFormTipoLicencia"), [] { return std::unique_ptr<QWidget>(new TFormTipoLicencia(nullptr, 36, 0, true)); }},
        // The groups, the file types and the address book: one dialog and one list per family.
        {QStringLiteral("TFormEditarGrupo"), [] { return std::unique_ptr<QWidget>(new TFormEditarGrupo(nullptr, 40)); }},
        {QStringLiteral("TFormGrupos"), [] { return std::unique_ptr<QWidget>(new TFormGrupos(nullptr, 40, 0, true)); }},
        {QStringLiteral("TFormEditarTipoFichero"), [] { return std::unique_ptr<QWidget>(new TFormEditarTipoFichero); }},
        {QStringLiteral("TFormTiposFichero"), [] { return std::unique_ptr<QWidget>(new TFormTiposFichero(nullptr, 16, 0, true)); }},
        {QStringLiteral("TFormEditarAgenda"), [] { return std::unique_ptr<QWidget>(new TFormEditarAgenda(nullptr, 6)); }},
        {QStringLiteral("TFormAgenda"), [] { return std::unique_ptr<QWidget>(new TFormAgenda(nullptr, 6, 0, true)); }},
        // Locations and storage media.
        {QStringLiteral("TFormEditarUbicacion"), [] { return std::unique_ptr<QWidget>(new TFormEditarUbicacion); }},
        {QStringLiteral("TFormSelecUbicacion"), [] { return std::unique_ptr<QWidget>(new TFormSelecUbicacion); }},
        {QStringLiteral("TFormEditarSoporte"), [] { return std::unique_ptr<QWidget>(new TFormEditarSoporte); }},
        {QStringLiteral("TFormSoportes"), [] { return std::unique_ptr<QWidget>(new TFormSoportes(nullptr, 18, 0, true)); }},
        {QStringLiteral("TFormUbicaciones"), [] { return std::unique_ptr<QWidget>(new TFormUbicaciones(nullptr, 15, 0, true)); }},
        // The module windows.
        {QStringLiteral("TFormLibros"), [] { return std::unique_ptr<QWidget>(new TFormLibros(nullptr, 1, 0, false)); }},
        {QStringLiteral("TFormMusica"), [] { return std::unique_ptr<QWidget>(new TFormMusica(nullptr, 4, 0, false)); }},
        {QStringLiteral("TFormEditarMusica"), [] { return std::unique_ptr<QWidget>(new TFormEditarMusica); }},
        {QStringLiteral("TFormEditarCancion"), [] { return std::unique_ptr<QWidget>(new TFormEditarCancion); }},
        {QStringLiteral("TFormMusicaCancionesAlbum"),
         [] { return std::unique_ptr<QWidget>(new TFormMusicaCancionesAlbum(nullptr)); }},
        {QStringLiteral("TFormMusicaCanciones"), [] { return std::unique_ptr<QWidget>(new TFormMusicaCanciones(nullptr)); }},
        {QStringLiteral("TFormEditarColeccionMusica"), [] { return std::unique_ptr<QWidget>(new TFormEditarColeccionMusica); }},
        {QStringLiteral("TFormColeccionesMusica"),
         [] { return std::unique_ptr<QWidget>(new TFormColeccionesMusica(nullptr, 47, 0, true)); }},
        {QStringLiteral("TFormEditarAgendaMusica"), [] { return std::unique_ptr<QWidget>(new TFormEditarAgendaMusica); }},
        {QStringLiteral("TFormAgendaMusica"), [] { return std::unique_ptr<QWidget>(new TFormAgendaMusica(nullptr, 46, 0, true)); }},
        // The magazines: the module window, the issue editor, the types and the articles.
        {QStringLiteral("TFormRevistas"), [] { return std::unique_ptr<QWidget>(new TFormRevistas(nullptr, 2, 0, false)); }},
        {QStringLiteral("TFormEditarRevista"), [] { return std::unique_ptr<QWidget>(new TFormEditarRevista); }},
        {QStringLiteral("TFormEditarTipoRevista"), [] { return std::unique_ptr<QWidget>(new TFormEditarTipoRevista); }},
        {QStringLiteral("TFormTipoRevista"), [] { return std::unique_ptr<QWidget>(new TFormTipoRevista(nullptr, 30, 0, true)); }},
        {QStringLiteral("TFormEditarArticulo"), [] { return std::unique_ptr<QWidget>(new TFormEditarArticulo); }},
        {QStringLiteral("TFormArticulos"), [] { return std::unique_ptr<QWidget>(new TFormArticulos(nullptr, 31, 0, true)); }},
        // The movies: the module window, the editor, the people and the value picker.
        {QStringLiteral("TFormPeliculas"), [] { return std::unique_ptr<QWidget>(new TFormPeliculas(nullptr, 3, 0, false)); }},
        {QStringLiteral("TFormEditarPelicula"), [] { return std::unique_ptr<QWidget>(new TFormEditarPelicula); }},
        {QStringLiteral("TFormEditarAgendaPeliculas"),
         [] { return std::unique_ptr<QWidget>(new TFormEditarAgendaPeliculas(nullptr, 39)); }},
        {QStringLiteral("TFormAgendaPeliculas"),
         [] { return std::unique_ptr<QWidget>(new TFormAgendaPeliculas(nullptr, 39, 0, true)); }},
        {QStringLiteral("TFormSeleccionarValoresBd"), [] { return std::unique_ptr<QWidget>(new TFormSeleccionarValoresBd); }},
        // The loan editor and the loans list.
        {QStringLiteral("TFormEditarPrestamo"), [] { return std::unique_ptr<QWidget>(new TFormEditarPrestamo); }},
        {QStringLiteral("TFormPrestamos"), [] { return std::unique_ptr<QWidget>(new TFormPrestamos(nullptr, 28, 0, true)); }},
        // The layout windows; the list makes its table object on the layouts' database.
        {QStringLiteral("TFormEditarConfig"), [] { return std::unique_ptr<QWidget>(new TFormEditarConfig); }},
        {QStringLiteral("TFormMenucxGrid"),
         [] { return std::unique_ptr<QWidget>(new TFormMenucxGrid(nullptr, static_cast<tGrid*>(nullptr), nullptr, 0, QStringLiteral("mNotas"))); }},
        {QStringLiteral("TFormOpciones"), [] { return std::unique_ptr<QWidget>(new TFormOpciones); }},
        {QStringLiteral("TFormConfig"), [] {
             // Static because the layouts keep a pointer to this database after the lambda
             // returns. The factory runs several times over the tests, and each run uses the one
             // database made by the first.
             static tBdPrueba bd(QStringLiteral("sqlite"));
             // Must come before the constructor on the next line, since the list makes its table
             // object on this database while it is being built.
             Usar_Base_Datos_Config(&bd.Bd());
             return std::unique_ptr<QWidget>(new TFormConfig(nullptr, 0));
         }},
        {QStringLiteral("TFormEstructuraBd"), [] { return std::unique_ptr<QWidget>(new TFormEstructuraBd); }},
        {QStringLiteral("TFormAccesoCDDB"), [] { return std::unique_ptr<QWidget>(new TFormAccesoCDDB); }},
        {QStringLiteral("TFormAccesoIMDB"), [] { return std::unique_ptr<QWidget>(new TFormAccesoIMDB); }},
    };
    return v;
}

// One text found on a window. Control is the component's object name and Campo the kind of text:
// "Caption", "Items", "Titulo" or "Hint". With the window's class name these two form the key that
// Fila() searches by, so the spelling has to agree with the rows of the source.
struct tTexto {
    QString Control, Campo, Texto;
    // Built by the program at run time, already English: no row needed.
    bool Programa = false;
};

// The visible texts of a window: its caption and every named component's caption, items and hint.
// Unnamed components with a text are returned with an empty Control (they cannot be translated).
std::vector<tTexto> Textos(QWidget* W) {
    // One component can add several entries, told apart by Campo. A button with a text and a tool
    // tip, for example, gives a "Caption" entry and a "Hint" entry under the same Control.
    std::vector<tTexto> r;
    // The window's own caption needs its own step because findChildren() below returns descendants
    // and not W itself.
    if (!W->windowTitle().isEmpty())
        r.push_back({W->objectName(), QStringLiteral("Caption"), W->windowTitle(), Es_Texto_Programa(W)});
    // The search is recursive and asks for QObject, not QWidget, because actions carry texts too
    // and are not widgets. The result is a flat list, so skipping an object with continue does not
    // skip what lies inside it.
    for (QObject* o : W->findChildren<QObject*>()) {
        // Qt gives this prefix to helper objects it creates inside its own widgets, such as the
        // line edit of a spin box. Their texts are not design texts and have no rows.
        if (o->objectName().startsWith(QLatin1String("qt_"))) continue;
        // A form held inside the window (a grid's configuration menu) has rows of its own class.
        bool ajeno = false;
        // Climbs from the object itself up to W, stopping at the first form found. Starting at o
        // leaves out the inner form as well as its contents; stopping before W matters because W
        // is a form too, and counting it would make every component foreign. A label inside a grid
        // menu inside W is thus dropped when the climb reaches the menu.
        for (QObject* p = o; p && p != W && !ajeno; p = p->parent())
            if (auto* w = qobject_cast<QWidget*>(p)) ajeno = Form_Base(w) != nullptr;
        if (ajeno) continue;
        // A tool button that stands for an action shows the action's text, checked with the action.
        if (auto* b = qobject_cast<QToolButton*>(o); b && b->defaultAction()) continue;
        // Qt's own inner parts (line edits of combos, tab bars of tab widgets, menu actions).
        if (qobject_cast<QWidget*>(o) && o->parent() && (qobject_cast<QComboBox*>(o->parent()) ||
                                                         qobject_cast<QTabWidget*>(o->parent())))
            continue;
        // May be empty. The entry is still added then, so that ventanas() can report the unnamed
        // component by the text it shows.
        const QString n = o->objectName();
        // The chain below fills at most one of these two, and a component of another kind leaves
        // both empty.
        QString caption, items;
        // An action whose parent is a menu gets no caption here. That covers the action a QMenu
        // owns to represent itself, whose text is the menu title already taken from the QMenu
        // branch.
        if (auto* l = qobject_cast<QLabel*>(o)) caption = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(o)) caption = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(o)) caption = g->title();
        else if (auto* m = qobject_cast<QMenu*>(o)) caption = m->title();
        else if (auto* a = qobject_cast<QAction*>(o)) { if (!qobject_cast<QMenu*>(a->parent())) caption = a->text(); }
        else if (auto* c = qobject_cast<QComboBox*>(o)) {
            // All the entries of a combo make a single text, joined by line breaks in their order:
            // "Uno" and "Dos" become "Uno\nDos", matched by one "Items" row. Adding, removing or
            // reordering an entry therefore changes the text the row has to carry. A combo filled
            // with nothing yields an empty text and is not listed.
            QStringList l;
            for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
            items = l.join('\n');
        } else if (auto* t = qobject_cast<QTabWidget*>(o)) {
            // Tab titles share the "Items" field and its line break format with combos. The
            // controls on the pages are deeper descendants of the tab widget, so the outer loop
            // reaches them by themselves.
            QStringList l;
            for (int i = 0; i < t->count(); ++i) l << t->tabText(i);
            items = l.join('\n');
        }
        // One mark per component, which goes with its caption, items and hint alike. The tests
        // pass over entries that carry it and ask for no row.
        const bool programa = Es_Texto_Programa(o);
        if (!caption.isEmpty()) r.push_back({n, QStringLiteral("Caption"), caption, programa});
        if (!items.isEmpty()) r.push_back({n, QStringLiteral("Items"), items, programa});
        // The title of the pop-up a date or calculator button opens: a design text of its own
        // even where the button's hint is the program's (its mark speaks for the hint only).
        QString titulo;
        // The two button classes are tried in turn because each holds its own Titulo field. For
        // other components the text stays empty and adds no entry.
        if (auto* f = qobject_cast<tBotonFecha*>(o)) titulo = f->Titulo;
        else if (auto* c = qobject_cast<tBotonCalculadora*>(o)) titulo = c->Titulo;
        if (!titulo.isEmpty()) r.push_back({n, QStringLiteral("Titulo"), titulo, false});
        QString hint;
        // Tool tips are read from widgets alone. An action is not a QWidget, so the cast gives
        // null and its tool tip is not listed; Qt derives that tip from the action's text when
        // none is set.
        if (auto* w = qobject_cast<QWidget*>(o)) hint = w->toolTip();
        if (!hint.isEmpty()) r.push_back({n, QStringLiteral("Hint"), hint, programa});
    }
    return r;
}
}  // namespace

// Qt Test runs initTestCase() first and then the slots in the order they are declared. The open
// language table is shared by the whole process and outlives a slot, so each test opens or closes
// the table it needs before it builds a window or asks for a message, and does not count on how
// the previous one left it.
class tst_Traducciones : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Filled once by initTestCase() and left unchanged. Fila() and tabla_del_programa() hand out
    // and store pointers to its elements, which a later insertion or reload would invalidate.
    std::vector<tFilaIdioma> m_fuente;

    // Walks the source rows in order and returns the first that fits, or null when none does. The
    // pointer refers to an element of m_fuente and is not owned by the caller.
    const tFilaIdioma* Fila(const QString& Form, const QString& Control, const QString& Campo) const {
        for (const tFilaIdioma& f : m_fuente) {
            // Textos() calls a window's caption "Caption" like that of any component, while the
            // source may store it as "FormCaption". A request for "Caption" therefore accepts both
            // names; for "Hint", "Items" or "Titulo" the field has to be equal.
            if (f.sForm != Form || (f.sCampo != Campo && !(Campo == "Caption" && f.sCampo == "FormCaption"))) continue;
            // A FormCaption row belongs to the window as a whole, so its control name is not
            // compared.
            if (f.sControl == Control || f.sCampo == QLatin1String("FormCaption")) return &f;
        }
        return nullptr;
    }

   private Q_SLOTS:
    void initTestCase() {
        // Sends the standard locations to Qt's test folders before any window is built, which
        // keeps the settings of the person running the tests out of reach.
        QStandardPaths::setTestModeEnabled(true);
        // Creating the temporary folder can fail, and its path is used on the next line. The
        // folder belongs to the test object, so it lasts through all the slots and is removed with
        // it.
        QVERIFY(m_tmp.isValid());
        Usar_Carpeta_Programa_Prueba(m_tmp.path());
        Usar_Aviso_Idioma([](const QString&) {});
        // The path is a macro set at compile time. It has to expand to a string literal, because
        // QStringLiteral accepts nothing else.
        m_fuente = Leer_Fuente_Idioma(QStringLiteral(TEVO_FUENTE_IDIOMA));
        // With no rows, the loops over m_fuente in the later tests would have nothing to compare
        // and some would pass for that reason. A failure here makes Qt Test leave out the test
        // slots.
        QVERIFY(!m_fuente.empty());
        // The window tests read this freshly written table, so their outcome depends on the source
        // alone. The table made by the build is compared separately in tabla_del_programa().
        Escribir_Tabla_Idioma(Fichero_Tabla_Idioma(), m_fuente);
    }

    // Qt Test calls this before ventanas() and then runs that slot once per row added here. Each
    // row carries an index into Ventanas() and bears the class name, so a failure names its window
    // and the remaining windows are still tested.
    void ventanas_data() {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(Ventanas().size()); ++i) QTest::newRow(qPrintable(Ventanas()[i].first)) << i;
    }
    // Builds the window twice. The first pass, without a table, compares the design texts with the
    // originals in the rows; the second, with the table open, compares what is shown with the
    // translations. The first catches a row left behind by a changed design text, the second a
    // text that the window does not translate.
    void ventanas() {
        QFETCH(int, indice);
        const auto& [clase, fabrica] = Ventanas()[indice];
        // The design texts: the window created without a table keeps them.
        Cerrar_Tabla_Idioma();
        // Closing the table just above is needed from the second data row on, because the run
        // before it ends with the table open.
        std::unique_ptr<QWidget> diseno = Completa(fabrica);
        // A wrong label in Ventanas() would send the lookups to another window's rows. The
        // comparison also fails for a class without Q_OBJECT, whose meta object reports the name
        // of its base class.
        QCOMPARE(QString::fromLatin1(diseno->metaObject()->className()), clase);
        // Has to precede the next line, which dereferences the same result.
        QVERIFY(Form_Base(diseno.get()));
        // QSKIP leaves the slot, so neither pass is made for such a window.
        if (Form_Base(diseno.get())->fIgnorarIdioma) QSKIP("keeps its texts by design");
        const std::vector<tTexto> textos = Textos(diseno.get());
        // Without this, a window whose texts the walk failed to find would pass with nothing
        // compared. Texts marked as the program's count here, although the loop below skips them.
        QVERIFY(!textos.empty());
        // Problems are gathered and reported together after the loop, so one run lists all that is
        // wrong with the window's design texts.
        QStringList faltan;
        for (const tTexto& t : textos) {
            if (t.Programa) continue;
            if (t.Control.isEmpty()) {
                faltan << QStringLiteral("unnamed component shows \"%1\"").arg(t.Texto);
                continue;
            }
            const tFilaIdioma* f = Fila(clase, t.Control, t.Campo);
            // No row and a row whose translation is absent are treated alike. The test for null
            // comes first, so the branch after it can read the row. If a button bOk shows
            // "Aceptar" and its row has the original "Cerrar", the list gains: bOk.Caption shows
            // "Aceptar", the row translates "Cerrar". Passing the texts to a single arg() call
            // replaces the markers in one go, so a "%1" inside a text is not filled in by mistake.
            if (!f || !f->sTraduccion)
                faltan << QStringLiteral("%1.%2 \"%3\" has no translation row").arg(t.Control, t.Campo, t.Texto);
            else if (f->sOriginal != t.Texto)
                faltan << QStringLiteral("%1.%2 shows \"%3\", the row translates \"%4\"")
                              .arg(t.Control, t.Campo, t.Texto, f->sOriginal);
        }
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QStringLiteral("; "))));

        // Created with the table: every one of those texts is the row's English.
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
        // A new window is needed because the first one was built without the table and keeps its
        // design texts.
        std::unique_ptr<QWidget> ventana = Completa(fabrica);
        for (const tTexto& t : Textos(ventana.get())) {
            if (t.Programa) continue;
            // The row is found by control and field, not by the text, which is already in English
            // here.
            const tFilaIdioma* f = Fila(clase, t.Control, t.Campo);
            // Checked before the next line dereferences both the row and its optional translation.
            QVERIFY2(f && f->sTraduccion, qPrintable(t.Control + '.' + t.Campo));
            // The whole text is compared, so for "Items" every entry and its position must agree
            // with the row.
            QCOMPARE(t.Texto, *f->sTraduccion);
        }
    }

    // A row for a window or component that does not exist is a stale row.
    void sin_filas_huerfanas() {
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
        // Holds one window per class until the slot ends, because the rows of one window all
        // search the same instance.
        std::map<QString, std::unique_ptr<QWidget>> creadas;
        // Completa() matters here too: a row for a control that is built late would otherwise seem
        // to name a component that does not exist.
        for (const auto& [clase, fabrica] : Ventanas()) creadas[clase] = Completa(fabrica);
        for (const tFilaIdioma& f : m_fuente) {
            // The data modules' rows label fields; their own tests check them.
            if (f.sForm == QLatin1String("TFormModDatosAux") || f.sForm == QLatin1String("TFormModuloDatos") ||
                f.sForm == QLatin1String("Mensajes"))
                continue;
            // This check has to come before the operator[] below, which would insert a null window
            // for an unknown name and lead to a null dereference.
            QVERIFY2(creadas.count(f.sForm), qPrintable(f.sForm));
            QWidget* w = creadas[f.sForm].get();
            // Rows about the window itself are settled here, since findChild() looks among
            // descendants and would not find w by its own name.
            if (f.sCampo == QLatin1String("FormCaption") || f.sControl == w->objectName()) continue;
            // The search goes through all levels and accepts any QObject, so actions and menus are
            // found as well as widgets. Only the component's existence is tested; its texts are
            // compared in ventanas().
            QVERIFY2(w->findChild<QObject*>(f.sControl), qPrintable(f.sForm + '.' + f.sControl));
        }
    }

    // The messages of error paths kept in their design words come out in English with the
    // table, and as written without it.
    void mensajes() {
        // Counts the message rows met, for the check after the loop.
        int filas = 0;
        for (const tFilaIdioma& f : m_fuente) {
            if (f.sForm != QLatin1String("Mensajes")) continue;
            ++filas;
            // An empty translation is refused as well as an absent one, and the test must precede
            // the dereference of sTraduccion further down.
            QVERIFY2(f.sTraduccion && !f.sTraduccion->isEmpty(), qPrintable(f.sControl));
            // The table is closed and reopened for each row so that both outcomes are seen for the
            // same message. sControl serves as the message's key and sOriginal as the text to fall
            // back on.
            Cerrar_Tabla_Idioma();
            QCOMPARE(Texto_Mensaje(f.sControl, f.sOriginal), f.sOriginal);
            Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
            QCOMPARE(Texto_Mensaje(f.sControl, f.sOriginal), *f.sTraduccion);
        }
        // Guards against a loop that met no message rows and so compared nothing. Adding or
        // removing a "Mensajes" row in the source means changing this number.
        QCOMPARE(filas, 4);
        // The table is still open from the last round of the loop, so this covers a key that has
        // no row in an open table: the text passed in comes back unchanged.
        QCOMPARE(Texto_Mensaje(QStringLiteral("NoSuchMessage"), QStringLiteral("as written")), QStringLiteral("as written"));
        Cerrar_Tabla_Idioma();
    }

    // The table the build laid out beside the program holds the source's rows, in order.
    void tabla_del_programa() {
        // The folder is known only when the test is started with this variable set. Otherwise the
        // test is skipped and not failed, so the program can still be run by hand.
        const QString carpeta = qEnvironmentVariable("TEVO_PROGRAM_DIR");
        if (carpeta.isEmpty()) QSKIP("TEVO_PROGRAM_DIR not set (run through ctest)");
        // From here on the rows come from the build's own table and not from the copy that
        // initTestCase() wrote in the temporary folder.
        Abrir_Tabla_Idioma(carpeta + QStringLiteral("/ColeccionesTevo_eng.dat"));
        // Groups the source rows by window, since the table is also read one window at a time.
        // Appending in source order keeps the order within each window, which the comparison by
        // position below relies on.
        std::map<QString, std::vector<const tFilaIdioma*>> por_ventana;
        for (const tFilaIdioma& f : m_fuente) por_ventana[f.sForm].push_back(&f);
        for (const auto& [clase, filas] : por_ventana) {
            const std::vector<tFilaIdioma> tabla = Filas_Idioma(clase);
            // Equal sizes are required first because the loop uses one index for both lists and
            // would otherwise run past the end of the shorter one.
            QCOMPARE(tabla.size(), filas.size());
            for (size_t i = 0; i < tabla.size(); ++i) {
                QCOMPARE(tabla[i].sControl, filas[i]->sControl);
                QCOMPARE(tabla[i].sCampo, filas[i]->sCampo);
                // A missing translation is turned into the text \N so that the optional values
                // compare as strings. Two absent translations are equal, while an absent one and
                // an empty one differ.
                QCOMPARE(tabla[i].sTraduccion.value_or(QStringLiteral("\\N")), filas[i]->sTraduccion.value_or(QStringLiteral("\\N")));
            }
        }
        Cerrar_Tabla_Idioma();
    }
};

// Supplies main() with an application object, which the windows need before they can be created.
// The include that follows brings in the meta-object code for the test class, needed because a
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_Traducciones)
#include "tst_Traducciones.moc"
