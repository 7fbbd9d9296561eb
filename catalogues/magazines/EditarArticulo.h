// The article's edit dialog: one row of BdArticulos (function 31), a text printed in one magazine
// issue (its title, subtitle, code, page, number of pages, author, subject and topic, group,
// level and language; the rating and the reading dates; description and notes). It works on the
// table itself. An article given its issue shows that issue as fixed text (title, type and
// complete number); a new article of the full list, or a copy, chooses it from the issues' list,
// where only an issue of the list can be entered. Every save copies the magazine type
// into the article, so an issue moved to another type changes its articles as each is saved.
#pragma once

#include "catalogues/common/EditarFicha.h"

class QLabel;
class QLineEdit;
class tBotonFecha;
class tDBLookupComboBox;

class TFormEditarArticulo : public TFormEditarFicha {
    Q_OBJECT
   public:
    explicit TFormEditarArticulo(QWidget* Padre = nullptr);

    // Modo 1 edit, 2 new (a copy while the table's copy-on-append is on), 3 delete; Id_Revista:
    // the issue a new article belongs to, or -1 to choose it in the dialog. The modal result.
    int Editar_Registro(int Modo, qint64 Id_Revista);
    // The issue as the dialog shows it fixed: its title, magazine type and complete number joined
    // by " / ", or the notice that it does not exist (empty Titulo and Tipo and Numero).
    static QString Texto_Revista(bool Existe, const QString& Titulo, const QString& Tipo, const QString& Numero);
    // Brings the issues' table up to date: the magazines window adds, renames and deletes issues
    // through its own query, and another user through the server, and this table hears of
    // neither; the articles' issue names and the dialog's list of issues are read from it.
    static void Leer_Revistas();
    // The issue the article is fixed to, -1 while it is chosen in the dialog.
    qint64 Id_Revista() const { return m_id_revista; }

    QLabel* LblRevista = nullptr;
    QLineEdit* edRevista = nullptr;
    tDBLookupComboBox* luRevista = nullptr;
    QToolButton* BtnLimpiarRevista = nullptr;
    QWidget* FilaRevista = nullptr;
    tDBEdit *edSubtitulo = nullptr, *edCodigo = nullptr, *edPagina = nullptr, *edNumPaginas = nullptr;
    tDBLookupComboBox *luAutor = nullptr, *luGrupo = nullptr, *luNivel = nullptr, *luIdioma = nullptr,
                      *luValoracion = nullptr;
    tDBEdit *edInicioLectura = nullptr, *edFinLectura = nullptr;
    tBotonFecha *BtnInicioLectura = nullptr, *BtnFinLectura = nullptr;

   protected:
    bool Aceptable() const override;
    bool Adicional_Con_Datos() const override;
    void Preparar_Entrada() override;
    void Preparar_Registro() override;
    void Antes_De_Grabar() override;
    QWidget* Primer_Control() const override;

   private:
    void Crear_Pagina_Datos();
    void Crear_Pagina_Adicional_Articulo();
    qint64 m_id_revista = -1;
    qint64 m_id_pedido = -1;
};
