// The magazine issue editor: one row of BdRevistas (function 2) viewed, added, copied, edited or
// deleted on the item editors' common frame. Every issue belongs to a magazine type; choosing or
// changing the type fills the empty fields with the type's usual values (subject, topic,
// group, format, level, rating, language, shop, price and ISSN), never those the issue already
// has. The type changed when its key differs on leaving the combo from the one it had on entering
// it: type names need not be unique, so two types of one name are two choices. The topics follow
// the subject on the combo's own list; the month is a fixed list that Backspace or Delete clears.
// The complete number ("2011-0042/03 March") is composed by the data module before each post.
#pragma once

#include "catalogues/common/EditarItem.h"

class QGroupBox;
class tBotonFecha;

class TFormEditarRevista : public TFormEditarItem {
    Q_OBJECT
   public:
    // Lista: the magazines window that drives it (its type, group and subject filters pre-fill a
    // new issue).
    explicit TFormEditarRevista(tFormMdi* Lista = nullptr, QWidget* Padre = nullptr);

    bool Validar_Datos() override;
    // Copies the chosen type's values into the empty fields (editing modes only; nothing
    // when the type is not found).
    void Tomar_Datos_Tipo();
    // The topic list offers the chosen subject's topics only; a topic of another subject is cleared.
    void Filtrar_Temas();
    // The type combo entered and left, as the focus does it: leaving it with another type than
    // the one it had on entering takes the new type's values.
    void Entrar_Tipo();
    void Salir_Tipo();

    QWidget* tsAdicional = nullptr;
    tDBLookupComboBox *luTipoRevista = nullptr, *luMes = nullptr, *luMateria = nullptr, *luTema = nullptr,
                      *luGrupo = nullptr, *luFormato = nullptr, *luNivel = nullptr;
    tDBEdit *edSubtitulo = nullptr, *edISSN = nullptr, *edCodigo = nullptr, *edIdNumero = nullptr, *edIdAnio = nullptr;
    QGroupBox *gbInfoAdicional = nullptr, *gbCompra = nullptr, *gbLectura = nullptr;
    tDBEdit *edPaginas = nullptr, *edCopias = nullptr;
    tDBLookupComboBox *luIdioma = nullptr, *luPropietario = nullptr, *luCompradoEn = nullptr, *luValoracion = nullptr;
    tDBEdit *edCompra = nullptr, *edPrecio = nullptr, *edInicioLectura = nullptr, *edFinLectura = nullptr;
    tBotonFecha *BtnCompra = nullptr, *BtnInicioLectura = nullptr, *BtnFinLectura = nullptr;

   protected:
    bool Aceptable() const override;
    QStringList Campos_Filtro() const override;
    void Valores_Nuevo() override;
    void Marcar_Pestanas_Propias() override;
    void Preparar_Entrada(bool Editable) override;
    void Mostrar_Propio() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional();
    // The key the type combo held when it last received the focus.
    QVariant m_tipo_al_entrar;
};

// The magazines window's record commands open this editor.
void Registrar_Editor_Revistas();
