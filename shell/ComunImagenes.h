// The shared picture commands on the current record of the list the user works in (add, view,
// delete, print) with the pop-up menu of the information page's picture that offers them; the
// routines the list windows and item editors use to show and load a record's picture; and the
// marks that tell which information page holds data, with the rule that opens the first one
// that does.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;
class tDataset;
class tFuenteDatos;
class tImagen;

// Which picture commands a list allows: by whether it has records, whether the current record
// has a picture, and in multi-user mode the connected user's rights (none while the connection
// is lost). Viewing needs no right: a user who may not change a record may still see its picture.
struct tAccionesImagen {
    bool Ver = false, Anadir = false, Eliminar = false, Imprimir = false;
    bool operator==(const tAccionesImagen& O) const {
        return Ver == O.Ver && Anadir == O.Anadir && Eliminar == O.Eliminar && Imprimir == O.Imprimir;
    }
};
tAccionesImagen Acciones_Imagen(bool Hay_Registros, bool Hay_Imagen, bool Multiusuario, bool Conectado, quint8 Derechos);

// Whether a user may change pictures in the viewer: always, unless connected to the server
// without the modify right on the dataset.
bool Puede_Modificar_Imagenes(tDataset* Dataset);

// Shows the record's picture ("Imagen") in the control, scaled by the control's options; the
// label (when given) shows "Image size: N bytes" and, with Poner_Hint, the control's hint tells
// the size too. A picture that cannot be decoded leaves the control empty, not showing another
// record's picture.
void Mostrar_Imagen_Registro(tDataset* Dataset, tImagen* Imagen, QLabel* Etiqueta, bool Poner_Hint);

// Stores a picture file into the record's "Imagen" (the dataset in edit or insert state): a
// JPEG file byte for byte, any other picture as JPEG at its own size. The control (when given)
// shows the picture and the label the stored size. Throws when the file cannot be read or is no
// sound picture; the field is then left as it was.
void Cargar_Imagen_Fichero(tDataset& Dataset, const QString& Fichero, tImagen* Imagen, QLabel* Etiqueta);
// The same after asking the user for the file (the last picture folder when remembered, else
// the program's folder). False when nothing was loaded; errors are reported ("Error reading a
// picture") and the field keeps its picture.
bool Cargar_Imagen_Registro(tDataset& Dataset, tImagen* Imagen, QLabel* Etiqueta);
// The open dialog of the pictures: the chosen file or an empty text. Tests put their answer here.
inline std::function<QString(QWidget* Padre, const QString& Titulo, const QString& Carpeta, const QString& Filtro)>
    Dialogo_Abrir_Imagen;
// Changes the current record's picture: on the dataset itself when it is editable, else on its
// live twin (or a live query on its table) positioned on the same record, opened for the
// purpose and closed again. Cambio changes the record it is given (in edit state) and says
// whether it did; then the record is posted, the row copied into the list and the dataset's
// after-scroll handler run. A failure cancels the edit and passes on. True when posted.
bool Cambiar_Imagen_Registro(tDataset* Dataset, const std::function<bool(tDataset&)>& Cambio);
// The folder the picture dialogs start in: the last picture folder when the option to remember
// basic parameters is on and the folder exists, else the program's folder.
QString Carpeta_Inicial_Imagenes();
// Remembers the folder of a picture file chosen (up to 255 characters).
void Recordar_Carpeta_Imagenes(const QString& Fichero);

// ---- Marks of the information pages.
// The mark a page gets: 1 marked, 0 unmarked, -1 left as it is (the dataset lacks the field).
// The spreadsheet page ("tsHojaCalc") is marked when the record has a spreadsheet; any other
// follows its field: null unmarked, a number marked when not 0, anything else marked.
int Marca_Pestana(tDataset* Dataset, const QString& Nombre_Pagina, const QString& Campo);
// Marks the page (a page of Paginas) by Marca_Pestana; only while the dataset is open.
void Marcar_Pestana_Datos(tDataset* Dataset, QTabWidget* Paginas, QWidget* Pagina, const QString& Campo);
bool Pestana_Marcada(const QTabWidget* Paginas, int Indice);
// Marks or unmarks a page by a rule of the window's own (a page whose controls show text).
void Marcar_Pestana(QTabWidget* Paginas, QWidget* Pagina, bool Marcada);
// The page that must be active: when the active page is one of the data pages and unmarked, the
// first marked one in the order description, notes, history, document, spreadsheet, file
// document, picture; otherwise the active one. Names compare without case.
int Pagina_Con_Datos(const QStringList& Nombres, const QVector<bool>& Marcadas, int Activa);
// Activates that page when the option to follow the record's content is on.
void Activar_Pestana_Con_Datos(tDataset* Dataset, QTabWidget* Paginas);

// Whether the attachments table holds a row of that kind for the dataset's current record.
bool Existe_Blob(int Tipo, tDataset* Dataset);

// The information page's picture control of a list window (its child tImagen named "Imagen"):
// left-aligned, proportional, with the pop-up MenuImagen on it and on its parent.
void Preparar_Imagen_Info(QWidget* Ventana);

class tComandosImagen : public QObject {
    Q_OBJECT
   public:
    // One set for the program; the window that owns it (Padre) keeps it for the run.
    explicit tComandosImagen(QWidget* Padre);
    ~tComandosImagen() override;
    static tComandosImagen* Instancia();

    QAction *AccVerImagen = nullptr, *AccNuevaImagen = nullptr, *AccEliminarImagen = nullptr,
            *AccImprimirImagen = nullptr;
    // View, add, separator, delete, separator, print.
    QMenu* MenuImagen = nullptr;

    // The picture viewer and the picture print dialog live in a layer above; the program's start
    // hands them over. Until then the commands that need them stay disabled.
    using tVisor = std::function<void(tFuenteDatos* Fuente, const QString& Formato_Titulo, const QString& Campo_Titulo,
                                      const QString& Campo_Imagen, const QString& Cabecera, const QString& Pie,
                                      bool Modificar)>;
    using tImpresor = std::function<void(const QImage& Imagen, const QString& Titulo, const QString& Cabecera,
                                         const QString& Pie)>;
    static inline tVisor Ver_Imagenes;
    static inline tImpresor Imprimir_Imagen;

    // The commands' states for the active list window's record, as the pop-up menu shows them.
    void Habilitar_Acciones();
    // The commands on the active list window. Errors pass to the caller.
    void Ver();
    bool Anadir();
    bool Eliminar();
    void Imprimir();

   private:
    QPointer<QMenu> m_menu;
};
