// The song editor: one song of BdMusicaCanciones viewed, added, copied, edited or deleted on the
// item editors' frame in its plain form (no ownership, loan, physical location, document or
// picture). Two windows drive it: the songs window works on the songs' browse query and its
// live twin, the album songs window on the songs table of one album, where the song can never
// leave its album. It keeps the song counts of the albums a song leaves or joins and adds the
// names typed into its five name fields to the music styles, the countries and the music
// contacts. One dialog serves both windows: each holds it while it is shown (tUsoEditorCancion)
// and the last one to let go frees it.
#pragma once

#include "catalogues/common/EditarItem.h"

#include <QVariant>

class tDBComboBox;

class TFormEditarCancion : public TFormEditarItem {
    Q_OBJECT
   public:
    explicit TFormEditarCancion(QWidget* Padre = nullptr);

    // One command: Modo 0 view, 1 edit, 2 new (a copy of the current song with Copiar), 3
    // delete. Lista_Canciones: the songs window's browse query; otherwise the album songs table,
    // positioned by the caller. Id_Album other than 0 ties the song to that album (below 0: the
    // provisional key of an album being created). The dialog's result
    // (Accepted when a song was saved or deleted).
    int Editar_Registro(int Modo, bool Lista_Canciones, qint64 Id_Album, bool Copiar);
    // A list's record command: the songs list, no album of its own.
    bool Editar_Registro(int Modo, bool Copiar) override;

    // The shared dialog while some window holds it; null otherwise.
    static TFormEditarCancion* Compartido();

    QWidget *tsAdicional = nullptr, *tsLetra = nullptr;
    tDBEdit *edTituloOriginal = nullptr, *edPista = nullptr, *edAnio = nullptr, *edDuracion = nullptr,
            *edEstilo = nullptr, *edCodigo = nullptr, *edInterprete = nullptr, *edPais = nullptr,
            *edDirector = nullptr, *edCompositor = nullptr;
    tDBLookupComboBox *luAlbum = nullptr, *luFormatoAudio = nullptr, *luIdioma = nullptr, *luIdiomaOriginal = nullptr,
                      *luValoracion = nullptr;
    QToolButton *BtnLimpiarAlbum = nullptr, *BtnSelecEstilo = nullptr, *BtnSelecInterprete = nullptr,
                *BtnSelecNacionalidad = nullptr, *BtnSelecDirector = nullptr, *BtnSelecCompositor = nullptr;
    tDBComboBox *cbCalidad = nullptr, *cbMuestreo = nullptr;
    tDBMemo* mLetra = nullptr;

   protected:
    void Mostrar_Propio() override;
    void Preparar_Entrada(bool Editable) override;
    void Marcar_Pestanas_Propias() override;
    void Reglas_Campos() override;
    void Tras_Post() override;
    void Tras_Aceptar() override;
    void Antes_De_Borrar() override;
    void Tras_Borrar(qint64 Id) override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional();
    QWidget* Campo_Nombres(QWidget* Padre, tDBEdit*& Edit_, const QString& Nombre, const QString& Campo, int Longitud,
                           QToolButton*& Boton, const QString& Nombre_Boton, int Funcion, int Actividad);
    void Abrir_Selector(tDBEdit* Edit_, int Funcion, int Actividad);
    static qint64 Album_De(const QVariant& Valor);

    qint64 m_id_album = 0;
    // The song's album when the edit started, when it was posted, when it was deleted.
    qint64 m_album_inicial = 0, m_album_grabado = 0, m_album_borrado = 0;
    // The name fields as posted.
    QString m_estilo, m_pais, m_interprete, m_compositor, m_director;
};

// A window's hold on the shared song editor: the first hold makes the dialog, the last one
// released frees it, so one window closing never takes the dialog from the other.
class tUsoEditorCancion {
   public:
    tUsoEditorCancion();
    ~tUsoEditorCancion();
    tUsoEditorCancion(const tUsoEditorCancion&) = delete;
    tUsoEditorCancion& operator=(const tUsoEditorCancion&) = delete;
    TFormEditarCancion* operator->() const;
    TFormEditarCancion* Editor() const;
};
