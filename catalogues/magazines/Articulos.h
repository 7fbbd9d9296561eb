// The articles' list window: the rows of BdArticulos (all of them, or, opened from an issue, that
// issue's) in a grid with a table and a card view, narrowed by magazine type and by reading
// state. Its record commands run the article's editor; a new article belongs to the window's
// issue when it has one. The narrowing is the table's filter when the window is made
// (Filtro_Base): every type and state choice keeps it.
#pragma once

#include "catalogues/common/ListaRegistros.h"

#include <QDate>
#include <memory>

class QToolButton;
class TFormEditarArticulo;
class TImgComboBox;
class tComboFiltroLookup;
class tFiltrosLista;

class TFormArticulos : public TFormListaRegistros {
    Q_OBJECT
   public:
    TFormArticulos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormArticulos() override;

    // The reading states, in the combo's order, and the condition of each.
    static QStringList Estados();
    static QString Condicion_Estado(int Estado);
    // The table's filter: the base, the type (Tipo >= 0) and the state (>= 0), each in
    // parentheses, joined by " and "; empty when there is none.
    static QString Filtro_Articulos(const QString& Filtro_Base, qint64 Tipo, int Estado);

    void Aplicar_Filtros();
    const QString& Filtro_Base() const { return m_filtro_base; }
    TFormEditarArticulo* Editor() const { return m_editor.get(); }

    // The issue whose articles the window lists (set by the magazines window), -1: all.
    qint64 Id_Revista = -1;

    tFiltrosLista* Filtros = nullptr;
    tComboFiltroLookup* luTipoRevista = nullptr;
    TImgComboBox* cbEstado = nullptr;
    QToolButton *BtnSupFiltroTipoRevista = nullptr, *BtnSupFiltroEstado = nullptr;

   protected:
    void Crear_Editor() override;
    void Liberar_Editor() override;
    // A new article belongs to the window's issue; a copy chooses its own.
    void Editar(int Modo) override;
    // A record written is shown where the list's order puts it.
    void Operacion_Registro(int Operacion) override;
    void Mensaje_Informes() override;
    void FormShow() override;
    void FormClose() override;

   private:
    QString m_filtro_base;
    std::unique_ptr<TFormEditarArticulo> m_editor;
};
