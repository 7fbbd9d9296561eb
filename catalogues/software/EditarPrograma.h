// The software editor: one record of BdProgramas (function 5) viewed, added, copied, edited or
// deleted on the item editors' common frame, with the program's data page (name, version, code,
// serial number, year, ownership, type, manufacturer, platform, licence type, group), its
// additional page (purchase, rating, language, media, discs, and the registration key the
// catalogued program needs, which the user keeps here as plain text), and the pre-filling of a
// new program from the software window's filter bar. Only the name is required.
#pragma once

#include "catalogues/common/EditarItem.h"

class QGroupBox;
class tBotonFecha;

class TFormEditarPrograma : public TFormEditarItem {
    Q_OBJECT
   public:
    // Lista: the software list window that drives it (its filters pre-fill a new program).
    explicit TFormEditarPrograma(tFormMdi* Lista = nullptr, QWidget* Padre = nullptr);

    // The title edit of the frame, named after the program's name field.
    tDBEdit* edNombre = nullptr;
    QWidget* tsAdicional = nullptr;
    tDBEdit *edVersion = nullptr, *edCodigo = nullptr, *edNumSerie = nullptr, *edAnio = nullptr;
    tDBLookupComboBox *luTipoPrograma = nullptr, *luFabricante = nullptr, *luPlataforma = nullptr,
                      *luTipoLicencia = nullptr, *luGrupo = nullptr;
    QGroupBox *gbCompra = nullptr, *gbInfoAdicional = nullptr;
    tDBLookupComboBox *luPropietario = nullptr, *luCompradoEn = nullptr;
    tDBEdit *edCompra = nullptr, *edPrecio = nullptr;
    tBotonFecha* BtnCompra = nullptr;
    tDBLookupComboBox *luValoracion = nullptr, *luIdioma = nullptr, *luTipoSoporte = nullptr;
    tDBEdit* edNumDiscos = nullptr;
    tDBMemo* mClaveRegistro = nullptr;

   protected:
    QStringList Campos_Filtro() const override;
    void Marcar_Pestanas_Propias() override;
    void Preparar_Entrada(bool Editable) override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional();
};

// The software list's record commands open this editor.
void Registrar_Editor_Programas();
