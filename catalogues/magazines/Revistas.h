// The magazines module window (function 2): the module windows' frame with the magazines' filters
// (magazine type, group and subject, the year, the reading and common states and the title),
// their columns, cards, information pages and settings block; its record commands run the issue
// editor. It adds the way to the articles: a drop-down with the article of the current issue to
// add, the articles list of the current issue and the whole articles list, and the button of the
// magazine types' list. The article commands follow the user's rights on the articles table
// itself, which the server enforces, not the rights on the issues.
#pragma once

#include "catalogues/common/ModuloLista.h"

#include <memory>

class QToolButton;

class TFormRevistas : public TFormModuloLista {
    Q_OBJECT
   public:
    TFormRevistas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormRevistas() override;
    // The magazines window's filters, columns, pages and settings block.
    static tDefinicionModulo Definicion_Revistas();

    void Habilitar_Acciones(int Num_Registros) override;
    // A new article of the current issue, on a fresh article editor.
    void AccCrearArticuloExecute();
    // The articles list of the current issue: the articles table narrowed to the issue for the
    // window's life and given back as it was afterwards, also after an error.
    void AccEditarArticulosRevistaExecute();
    // The articles list of the issue Id titled Titulo, shown modally. The list is made on first
    // use and kept, hidden, for the next issue: it is the same window a fresh one would be (its
    // issue, caption, narrowing and filter choices set anew each time), without its build.
    void Editar_Articulos_Revista(qint64 Id, const QString& Titulo);
    // The articles list kept between uses; null until first used, or after one failed.
    tFormMdi* Lista_Articulos() const { return m_lista_articulos.get(); }
    // The articles list of every issue (the main window's "Artículos").
    void AccEditarArticulosExecute();

    QAction *AccTipoRevista = nullptr, *AccArticulos = nullptr, *AccCrearArticulo = nullptr,
            *AccEditarArticulosRevista = nullptr, *AccEditarArticulos = nullptr;
    QToolButton *BtnTipoRevista = nullptr, *BtnArticulos = nullptr;
    QMenu *MenuArticulos = nullptr, *OpcMenuArticulos = nullptr, *OpcMenuGridArticulos = nullptr;

    // After the types' list closes: the list shows the types as they now stand, and a type filter
    // whose type was deleted is removed.
    void Tras_Lista_Tipos();

   private:
    void Crear_Comandos_Articulos();
    // Frees the kept articles list leaving the articles table as it stands.
    void Liberar_Lista_Articulos();
    std::unique_ptr<tFormMdi> m_lista_articulos;
    // Its caption as made, before an issue's title is added to it.
    QString m_titulo_articulos;
    void Habilitar_Articulos();
};

// The main window opens TFormRevistas for the magazines module; the magazine types' and the
// articles' list windows open by their function numbers; the issue editor serves the window.
void Registrar_Revistas();
