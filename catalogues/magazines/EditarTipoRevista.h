// The magazine type's edit dialog: one row of BdTipoRevista (function 30), the magazine as a
// title (name, ISSN, code, usual subject and topic, group, format, level, publisher, director,
// language and rating on the data page; the shop, the price of one issue and the subscription on
// the "Adicional" page; description and notes). It works on the table itself through the lookup
// tables' skeleton; a name typed into an issue's type combo opens it in mode new with that name.
// A new name must not be another type's (compared without regard to case), as in the lookup
// tables; types of one name brought by older data stay and are told apart by key.
#pragma once

#include "catalogues/common/EditarFicha.h"

class QGroupBox;
class tBotonFecha;
class tDBCheckBox;
class tDBLookupComboBox;

class TFormEditarTipoRevista : public TFormEditarFicha {
    Q_OBJECT
   public:
    explicit TFormEditarTipoRevista(QWidget* Padre = nullptr);

    // Modo 1 edit, 2 new (a copy while the table's copy-on-append is on), 3 delete; Nombre: the
    // text typed in a type combo, the new type's name (empty from the list window). The modal
    // result.
    int Editar_Registro(int Modo, const QString& Nombre = QString());
    // Creates a type from a name typed into Combo: a fresh dialog in mode new with the name; the
    // combo shows the type once it is added. The dialog is freed whatever happens.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto);
    // The question's text when a type is deleted: the type's name and, when issues or articles
    // still refer to it, how many (they keep the reference and show no type name).
    static QString Texto_Borrar_Tipo(const QString& Nombre, qint64 Revistas, qint64 Articulos);

    tDBEdit *edNombre = nullptr, *edISBN = nullptr, *edCodigo = nullptr;
    tDBLookupComboBox *luGrupo = nullptr, *luFormato = nullptr, *luNivel = nullptr, *luEditorial = nullptr,
                      *luDirector = nullptr, *luIdioma = nullptr, *luValoracion = nullptr, *luCompradoEn = nullptr;
    QGroupBox *gbCompra = nullptr, *gbSuscripcion = nullptr;
    tDBEdit* edPrecio = nullptr;
    tDBCheckBox* chbSuscripcion = nullptr;
    tDBEdit *edInicioSuscripcion = nullptr, *edFinSuscripcion = nullptr;
    tBotonFecha *BtnInicioSuscripcion = nullptr, *BtnFinSuscripcion = nullptr;

    // The frame's checks, then a name another type has already is refused.
    bool Validar_Datos() override;

   protected:
    bool Adicional_Con_Datos() const override;
    void Preparar_Entrada() override;
    bool Borrar_Registro() override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional_Tipo();
};
