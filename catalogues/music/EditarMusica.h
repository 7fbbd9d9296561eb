// The album editor: one record of BdMusica (function 4) viewed, added, copied, edited or deleted
// on the item editors' common frame, with the album's pages (data, additional, medium, songs),
// its lookup combos, number and date entry, the six name fields whose names are added to the
// music styles, the countries and the music contacts after a save, the defaults a chosen
// collection gives, the songs of the album (kept under a provisional key while a new album is
// edited, asked about when an album is deleted or abandoned, counted into NumCanciones on
// every save) and the data of a CD look-up written into the album and its songs.
#pragma once

#include "catalogues/common/EditarItem.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/InfoAlbum.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class tBotonFecha;
class tDBCheckBox;
class TFormMusicaCancionesAlbum;

class TFormEditarMusica : public TFormEditarItem {
    Q_OBJECT
   public:
    explicit TFormEditarMusica(tFormMdi* Lista = nullptr, QWidget* Padre = nullptr);

    // Adds the names of a comma-separated text to the music styles (45), the countries (26) or
    // the music contacts (46, with the activity's bit); see NombresMusica.h. The caller keeps the
    // calling order (tAdicionNombresMusica).
    static void Anadir_Nombres(const QString& Texto, quint8 Funcion, int Actividad);

    // The value picker over a name field (the list's data source, its function: 45 styles, 26
    // countries, 0 the music contacts; the main window's command that opens the list, the first
    // key typed, 0 for none). The value picker of the reference lists (Seleccionar_Valores_Bd),
    // with the creation of a typed name in the list the field draws on. Empty, the picker
    // buttons are disabled and typing goes into the field.
    using tSelectorValores = std::function<void(QWidget* Dialogo, tDBEdit* Edit, tFuenteDatos* Lista, quint8 Funcion,
                                                const QString& Accion, QChar Tecla)>;
    static tSelectorValores Selector_Valores;
    static void Seleccionar_Valores(QWidget* Dialogo, tDBEdit* Edit, tFuenteDatos* Lista, quint8 Funcion,
                                    const QString& Accion, QChar Tecla);

    // The key the album's songs are kept under: the album's Id, or while a new album is
    // edited a provisional key of this run.
    qint64 Clave_Album() const { return m_clave_album; }
    // The songs page shows the songs under the album key again; called after every song command.
    void Refrescar_Canciones();

    // The collection chosen gives its style, record label and price to the album's empty ones.
    void Aplicar_Defectos_Coleccion();
    // The names of the six name fields to their reference tables (after an accepted save).
    void Actualizar_Bds_Auxiliares();
    // The find commands of the shared toolbar: off while the record can change.
    void Habilitar_Busqueda();
    // The picker of a music contacts' field for one activity (0 artist ... 3 record label).
    void Seleccionar_Contactos(int Actividad, tDBEdit* Edit);
    // Writes a CD look-up's result into the album and its songs; O allows overwriting fields
    // with content and songs with the same titles.
    void Aplicar_Datos_CDDB(const trInfoAlbum& Info, int Tipo_Artistas, bool Modificar);

    bool Bds_Aux_Modificadas = false;
    QChar Tecla_Seleccion;

    QWidget *tsAdicional = nullptr, *tsSoporte = nullptr, *tsCanciones = nullptr;
    tDBEdit *edTituloOriginal = nullptr, *edCodigo = nullptr, *edInterprete = nullptr, *edAnio = nullptr,
            *edDuracion = nullptr, *edEstilo = nullptr, *edPais = nullptr;
    tDBCheckBox* chbOriginal = nullptr;
    tDBLookupComboBox *luColeccion = nullptr, *luTipoMusica = nullptr, *luGrupo = nullptr;
    tDBEdit *edCompositor = nullptr, *edDirector = nullptr, *edDiscografica = nullptr, *edWeb = nullptr,
            *edPuntuacion = nullptr, *edCompra = nullptr, *edPrecio = nullptr, *edFechaEscucha = nullptr;
    tDBLookupComboBox *luFuente = nullptr, *luPropietario = nullptr, *luCompradoEn = nullptr, *luValoracion = nullptr;
    tBotonFecha *BtnCompra = nullptr, *BtnFechaEscucha = nullptr;
    QGroupBox* gbCompra = nullptr;
    tDBLookupComboBox *luTipoSoporte = nullptr, *luIdioma = nullptr, *luIdiomaOriginal = nullptr;
    tDBEdit *edNumDiscos = nullptr, *edNumOrden = nullptr, *edNumCopias = nullptr;
    tDBMemo* mEtiqueta = nullptr;
    QToolButton *BtnSelecInterprete = nullptr, *BtnSelecCompositor = nullptr, *BtnSelecDirector = nullptr,
                *BtnSelecDiscografica = nullptr, *BtnSelecEstilo = nullptr, *BtnSelecNacionalidad = nullptr,
                *BtnWeb = nullptr;
    QPushButton* BtnCDDB = nullptr;
    // The songs page: the album's songs window with its commands and the folder import.
    TFormMusicaCancionesAlbum* FormMusicaCancionesAlbumEd = nullptr;

   protected:
    void Marcar_Pestanas_Propias() override;
    void Preparar_Entrada(bool Editable) override;
    void Mostrar_Propio() override;
    void Reglas_Campos() override;
    void Tras_Post() override;
    void Tras_Aceptar() override;
    void Tras_Borrar(qint64 Id) override;
    void Liberar() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    // Closing without saving an album changed only through its songs asks nothing: the songs
    // are stored already, and saving would only write their count.
    void done(int Resultado) override;

   private Q_SLOTS:
    // The CD look-up: on acceptance Aplicar_Datos_CDDB runs with the dialog's album, artists'
    // kind and overwrite choice, then the page marks.
    void BtnCDDBClick();

   public Q_SLOTS:
    // Asks for a folder (from the last MP3 folder, kept when chosen) and imports its MP3 files
    // as songs of the album.
    void AccLeerDirectorioClick();

   public:
    // The import of one folder into the album's songs (what the command runs once the folder is
    // chosen).
    trResultadoImportacionMp3 Importar_Carpeta(const QString& Carpeta);

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional();
    void Crear_Pagina_Soporte();
    void Crear_Pagina_Canciones();
    // A name field with its picker button, as a row widget.
    QWidget* Campo_Nombres(QWidget* Padre, tDBEdit*& Edit, const QString& Nombre, const QString& Campo, int Longitud,
                           QToolButton*& Boton, const QString& Nombre_Boton);
    void Abrir_Selector(QToolButton* Boton, QChar Tecla);
    void Preguntar_Canciones(qint64 Album);
    // The albums list's row of the album takes the album as stored (its song count written
    // after the songs page's commands), the list read no further.
    void Refrescar_Fila_Lista(qint64 Album);
    void BtnWebClick();

    qint64 m_clave_album = 0;
    // The accept button was enabled by a command of the songs page.
    bool m_aceptar_por_canciones = false;
    bool m_trasladadas = false;
    QString m_texto_coleccion;
    bool m_busqueda_activa = false, m_localizar_activo = false;
    QPointer<tFormMdi> m_mdi_activo;
};

// The music list's record commands open this editor.
void Registrar_Editor_Musica();
