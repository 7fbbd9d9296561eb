// The songs of one album as a list window of their own (function 49, the songs table filtered on
// the album), embedded without a frame in the album editor's "Canciones" page: a read-only grid
// in track order, the record count and the grid's menu, and the commands that open the song's
// file, edit, add, copy and delete a song through the shared song editor (the song always stays
// with the album) and import a folder of MP3 files. Opened for viewing, every command that
// changes songs is off. Find and locate go on to the music window the album was opened from.
// After every command the album's song count is written again.
#pragma once

#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/ImportacionMp3.h"
#include "shell/FormMdi.h"

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QToolBar;
class tVistaGrid;

class TFormMusicaCancionesAlbum : public tFormMdi {
    Q_OBJECT
   public:
    explicit TFormMusicaCancionesAlbum(QWidget* Propietario, quint8 Funcion = 49, int Imagen = 0, bool Modal = true);
    ~TFormMusicaCancionesAlbum() override;

    // The album whose songs are shown and to which new songs go (0: none; below 0 the
    // provisional key of an album being created). Set before showing, and again through
    // Mostrar_Album.
    qint64 Id_Album = 0;
    bool Solo_Lectura = false;
    // Narrows the table to the album's songs, in track order, and refreshes the commands.
    void Mostrar_Album(qint64 Album, bool Lectura);
    // Makes the window the music window's information page: read-only for good, no toolbar, an
    // empty pop-up menu, and never the active list (the shared commands stay the music
    // window's; Escape goes on to it).
    void Preparar_Informacion();
    bool Informacion() const { return m_informacion; }
    // How many songs the album has.
    int Num_Canciones() const;

    void Habilitar_Acciones(int Num_Registros) override;

    // The import of one folder into the album (what AccLeerDirectorio runs once a folder is
    // chosen), with its question, progress and summary.
    trResultadoImportacionMp3 Leer_Directorio(const QString& Carpeta, const QString& Mascara = QStringLiteral("*.mp3"));
    // The song commands as the toolbar runs them (mode 0 view ... 3 delete).
    void Ejecutar_Cancion(int Modo, bool Copiar);
    // The open-file command's state and hint for the current song.
    void Actualizar_Accion_Fichero();

    // Called after every command that may have changed the songs (the album editor refreshes
    // its page marks and find commands).
    std::function<void()> Tras_Comando;

    QToolBar* tbPpal = nullptr;
    QMenu* MenucxGrid = nullptr;
    tVistaGrid* gvTable = nullptr;
    QAction *AccAbrirDoc = nullptr, *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr,
            *AccEliminar = nullptr, *AccLeerDirectorio = nullptr;

   public Q_SLOTS:
    void AccLeerDirectorioClick();

   protected:
    void Operacion_Registro(int Operacion) override;
    void Mensaje_Buscar(bool Repetir) override;
    void Mensaje_Localizar() override;
    // Deleting the songs the list shows is a song command too: the album's count follows.
    void Mensaje_Borrar_Disponibles() override;
    void FormShow() override;
    void FormClose() override;
    // Escape belongs to the dialog or window the page sits in.
    bool event(QEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    // The grid's keys Insert and Delete, before the grid takes Delete for its incremental search.
    bool eventFilter(QObject* Objeto, QEvent* E) override;

   private:
    void Al_Desplazar();
    void Despues_Comando();
    // The song command a key of this list runs itself (Insert adds a song, Delete deletes
    // one), when it may run now; null otherwise.
    QAction* Accion_De_Tecla(const QKeyEvent& Tecla) const;
    // The music window the shared find commands go on to (the list active before this one).
    tFormMdi* Ventana_Musica() const;
    std::unique_ptr<tUsoEditorCancion> m_editor;
    bool m_informacion = false, m_titulada = false;
};
