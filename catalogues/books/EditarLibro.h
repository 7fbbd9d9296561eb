// The book editor: one record of BdLibros (function 1) viewed, added, copied, edited or deleted
// on the item editors' common frame, with the book's pages (data, additional, edition), its
// lookup combos, numeric and date entry, the reading-dates check, and the topic list narrowed
// to the chosen subject and the collection list to the chosen publisher.
#pragma once

#include "catalogues/common/EditarItem.h"

class QGroupBox;
class tBotonFecha;

class TFormEditarLibro : public TFormEditarItem {
    Q_OBJECT
   public:
    // Lista: the books list window that drives it (its filters pre-fill a new book).
    explicit TFormEditarLibro(tFormMdi* Lista = nullptr, QWidget* Padre = nullptr);

    bool Validar_Datos() override;
    // The topic list offers the chosen subject's topics only (all without a subject); a topic
    // of another subject is cleared. The same for collections by publisher.
    void Filtrar_Temas();
    void Filtrar_Colecciones();

    QWidget *tsAdicional = nullptr, *tsEdicion = nullptr;
    tDBEdit *edSubtitulo = nullptr, *edISBN = nullptr, *edCodigo = nullptr;
    tDBLookupComboBox *luAutor = nullptr, *luMateria = nullptr, *luTema = nullptr, *luGrupo = nullptr,
                      *luFormato = nullptr, *luNivel = nullptr;
    QGroupBox *gbOtrosAutores = nullptr, *gbCompra = nullptr, *gbLectura = nullptr, *gbEdicion = nullptr,
              *gbIdiomas = nullptr;
    tDBLookupComboBox *luCoautor = nullptr, *luTraductor = nullptr, *luPrologista = nullptr, *luIlustrador = nullptr;
    tDBLookupComboBox *luPropietario = nullptr, *luCompradoEn = nullptr, *luValoracion = nullptr;
    tDBEdit *edCompra = nullptr, *edPrecio = nullptr, *edInicioLectura = nullptr, *edFinLectura = nullptr;
    tBotonFecha *BtnCompra = nullptr, *BtnInicioLectura = nullptr, *BtnFinLectura = nullptr;
    tDBLookupComboBox *luEditorial = nullptr, *luColeccion = nullptr, *luEncuadernacion = nullptr;
    tDBEdit *edLugarEdicion = nullptr, *edEdicion = nullptr, *edPaginas = nullptr, *edCopias = nullptr,
            *edAnioEdicion = nullptr, *edVolumenes = nullptr;
    tDBLookupComboBox *luIdioma = nullptr, *luIdiomaOriginal = nullptr;
    tDBEdit *edTituloOriginal = nullptr, *edSubtituloOriginal = nullptr;

   protected:
    QStringList Campos_Filtro() const override;
    void Marcar_Pestanas_Propias() override;
    void Preparar_Entrada(bool Editable) override;
    void Mostrar_Propio() override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional();
    void Crear_Pagina_Edicion();
};

// The books list's record commands open this editor.
void Registrar_Editor_Libros();
