// The movie editor: one record of BdPeliculas (function 3) on the item editors' frame, with the
// movie's data, people, additional and storage pages, its lookup combos, and sixteen multi-name
// fields (genres, countries, the twelve kinds of people, languages, subtitles) filled by typing or
// through the value picker. After a save the names those fields hold that their reference tables
// lack are added (a person already there gains the field's role). A viewing date without a viewing
// count counts as one viewing.
#pragma once

#include "catalogues/common/EditarItem.h"

#include <array>
#include <functional>

class QGroupBox;
class QCheckBox;
class TFormAccesoIMDB;
class tBotonFecha;
class tDBCheckBox;

class TFormEditarPelicula : public TFormEditarItem {
    Q_OBJECT
   public:
    explicit TFormEditarPelicula(tFormMdi* Lista = nullptr, QWidget* Padre = nullptr);

    // The viewing rule on the record being saved: a date seen with no count (or 0) gives 1.
    static void Regla_Veces_Vista(tDataset& D);
    // The people fields by role (0 director ... 11 distributor), as the roles' bits are numbered.
    static const std::array<const char*, 12>& Campos_Personas();

    // The picker of the people of one role for Control.
    void Seleccionar_Personas(QWidget* Control, int Rol);
    // The names of the sixteen fields added to their reference tables (after a save).
    void Actualizar_Bds_Auxiliares();
    void BtnWebClick();
    // The internet look-up on the movie's title (else its original title); an accepted movie is
    // imported into the record (ImportarPelicula.h).
    void BtnIMDBClick();
    // A blank typed into the empty title while editing opens the look-up; true when it did.
    bool edTituloKeyPress(const QString& Texto);
    // Shows the look-up modally; tests answer it instead.
    static inline std::function<int(TFormAccesoIMDB& Dialogo)> Mostrar_Acceso_IMDB;

    QWidget *tsArtistas = nullptr, *tsAdicional = nullptr, *tsSoporte = nullptr;
    QGroupBox *gbInformacion = nullptr, *gbPersonas = nullptr, *gbVisionado = nullptr, *gbCompra = nullptr,
              *gbAdicional = nullptr, *gbSoporte = nullptr, *gbIdiomas = nullptr;
    tDBEdit *edTituloOriginal = nullptr, *edAnio = nullptr, *edDuracion = nullptr, *edGenero = nullptr,
            *edPais = nullptr, *edCodigo = nullptr;
    QPushButton* BtnIMDB = nullptr;
    tDBLookupComboBox *luTipoPelicula = nullptr, *luGrupo = nullptr, *luClasificacion = nullptr, *luColor = nullptr;
    tDBCheckBox *chbOriginal = nullptr, *chbVersionOriginal = nullptr;
    // The people controls in role order (mReparto, a memo, is role 1).
    std::array<QWidget*, 12> Personas{};
    std::array<QToolButton*, 12> Botones_Personas{};
    tDBMemo* mReparto = nullptr;
    tDBEdit *edFechaVista = nullptr, *edVecesVista = nullptr, *edCompra = nullptr, *edPrecio = nullptr,
            *edPuntuacion = nullptr, *edWeb = nullptr;
    tBotonFecha *BtnFechaVista = nullptr, *BtnCompra = nullptr;
    tDBLookupComboBox *luValoracion = nullptr, *luCompradoEn = nullptr, *luPropietario = nullptr, *luFuente = nullptr;
    QToolButton* BtnWeb = nullptr;
    tDBLookupComboBox *luTipoSoporte = nullptr, *luFormatoVideo = nullptr, *luFormatoAudio = nullptr,
                      *luIdioma = nullptr, *luIdiomaOriginal = nullptr;
    tDBMemo* mEtiqueta = nullptr;
    tDBEdit *edNumDiscos = nullptr, *edNumCopias = nullptr, *edIdiomas = nullptr, *edSubtitulos = nullptr;
    QToolButton *BtnSelecGenero = nullptr, *BtnSelecNacionalidad = nullptr, *BtnSelecIdiomas = nullptr,
                *BtnSelecSubtitulos = nullptr;
    tDBMemo* mSinopsis = nullptr;

   protected:
    void Marcar_Pestanas_Propias() override;
    void Preparar_Entrada(bool Editable) override;
    void Mostrar_Propio() override;
    void Reglas_Campos() override;
    void Tras_Grabar() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Artistas();
    void Crear_Pagina_Adicional();
    void Crear_Pagina_Soporte();
    // The picker of a reference list (genres, countries, languages) for Control.
    void Seleccionar_Lista(QWidget* Control, quint8 Funcion_Lista, const char* Accion);
};

// The movies list's record commands open this editor.
void Registrar_Editor_Peliculas();
