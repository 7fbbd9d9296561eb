// The article's edit dialog.
#include "catalogues/magazines/EditarArticulo.h"

#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Fila.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Excepciones.h"
#include "shell/BotonFecha.h"
#include "shell/FormBase.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds and drives the dialog that edits one article. The constructor lays out the two pages and
// then prepares the base form; Editar_Registro notes the issue asked for, refreshes the issues'
// table and runs the dialog. Preparar_Registro settles m_id_revista, on which the rest depends: 0
// or more shows the issue as fixed text, while -1 shows the combo, makes Aceptable ask for a
// choice and moves the first focus to it. Antes_De_Grabar then writes the fixed issue into a new
// article and brings its magazine type in line with the issue.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const char* Texto, QWidget* Control) {
    return Nueva_Etiqueta(Padre, QLatin1String(Nombre), QString::fromUtf8(Texto), Control);
}

// The title, magazine type and complete number; empty when there is no such issue.
std::vector<tFila> Datos_Revista(qint64 Id) {
    // With no data module or a negative Id the answer is an empty list, the same as for an issue
    // that is not found, so callers test only for empty.
    if (!FormModuloDatos || Id < 0) return {};
    // Callers read the columns by position: 0 to 2 for the displayed text, 3 for the type key that
    // Antes_De_Grabar copies, so a new column goes at the end. The LEFT JOIN keeps an issue whose
    // type row is gone; its type name then comes back null.
    return FormModuloDatos->DbBds->Conexion().Consultar(
        QStringLiteral("SELECT a.sTitulo, b.sNombre, a.sIdRevista, a.pTipoRevista FROM BdRevistas a "
                       "LEFT JOIN BdTipoRevista b ON b.Id = a.pTipoRevista WHERE a.Id = ?"),
        {Id});
}
}  // namespace

TFormEditarArticulo::TFormEditarArticulo(QWidget* Padre)
    : TFormEditarFicha(31, QStringLiteral("sTitulo"), 33027, Padre) {
    setObjectName(QStringLiteral("FormEditarArticulo"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional_Articulo();
    resize(645, 435);
    setMinimumSize(645, 435);
    Preparar();
}

void TFormEditarArticulo::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    int f = 0;
    // The counter f moves on only in the second call, so label and control share a row. Buddy is
    // separate from Control because a lookup's Control is a container row, while the label's
    // shortcut must reach the combo inside it.
    const auto fila = [&](const char* Lbl, const char* Texto, QWidget* Control, QWidget* Buddy) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy), f, 0);
        g->addWidget(Control, f++, 1, 1, 3);
    };
    // The issue: fixed text, or the issues' list (one of the two shows).
    FilaRevista = new QWidget(tsDatos);
    auto* h = new QHBoxLayout(FilaRevista);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    edRevista = new QLineEdit(FilaRevista);
    edRevista->setObjectName(QStringLiteral("edRevista"));
    Habilitar_Edicion_Control(edRevista, 0, false);
    // What it shows is the program's own text (the names, or the notice).
    Marcar_Texto_Programa(edRevista);
    h->addWidget(edRevista, 1);
    const tFilaLookup revista = Crear_Lookup(FilaRevista, QStringLiteral("luRevista"), QStringLiteral("pRevista"), 2,
                                             QString(), QStringLiteral("BtnLimpiarRevista"));
    luRevista = revista.Combo;
    BtnLimpiarRevista = revista.Limpiar;
    if (FormModuloDatos) luRevista->SetListSource(FormModuloDatos->Fuente_Datos(QStringLiteral("DsTblRevistas")));
    luRevista->SetListField(QStringLiteral("sTitulo;sTipoRevista;sIdRevista"));
    // One width for each of the three list fields: 230 + 150 + 120 make up the 500 of the whole
    // list.
    luRevista->SetDropDownWidth(500, {230, 150, 120});
    // Only an issue of the list can be entered: a text naming none is dropped.
    luRevista->OnNewLookupDisplayText = nullptr;
    h->addWidget(revista.Fila, 1);
    LblRevista = Etiqueta(tsDatos, "LblRevista", "&Revista", luRevista);
    g->addWidget(LblRevista, f, 0);
    g->addWidget(FilaRevista, f++, 1, 1, 3);

    fila("LblTitulo", "&Título", edTitulo, edTitulo);
    edSubtitulo = Edit(tsDatos, QStringLiteral("edSubtitulo"), QStringLiteral("sSubtitulo"), 70);
    fila("LblSubtitulo", "&Subtítulo", edSubtitulo, edSubtitulo);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    fila("LblCodigo", "Có&digo", edCodigo, edCodigo);
    edPagina = Edit(tsDatos, QStringLiteral("edPagina"), QStringLiteral("Pagina"));
    Solo_Digitos(edPagina, 5);
    edNumPaginas = Edit(tsDatos, QStringLiteral("edNumPaginas"), QStringLiteral("NumPaginas"));
    Solo_Digitos(edNumPaginas, 5);
    g->addWidget(Etiqueta(tsDatos, "LblPagina", "&Página", edPagina), f, 0);
    g->addWidget(edPagina, f, 1);
    g->addWidget(Etiqueta(tsDatos, "LblNumPaginas", "&Nº páginas", edNumPaginas), f, 2);
    g->addWidget(edNumPaginas, f++, 3);
    Crear_Filas_Lookup(g, f, {{&luAutor, "luAutor", "pAutor", 9, "BtnAutores", "BtnLimpiarAutor", "LblAutor", "A&utor"}});
    tFilaLookup materia, tema;
    // luMateria and luTema are not assigned in this method, so the two rows that use them as
    // buddies have to come after this call.
    Crear_Materia_Tema(tsDatos, materia, tema);
    fila("LblMateria", "&Materia", materia.Fila, luMateria);
    fila("LblTema", "T&ema", tema.Fila, luTema);
    Crear_Filas_Lookup(g, f,
                       {{&luGrupo, "luGrupo", "pGrupo", 20, "BtnGrupos", "BtnLimpiarGrupo", "LblGrupo", "&Grupo"},
                        {&luNivel, "luNivel", "pNivel", 13, "BtnNiveles", "BtnLimpiarNivel", "LblNivel", "N&ivel"},
                        {&luIdioma, "luIdioma", "pIdioma", 12, "BtnIdiomas", "BtnLimpiarIdioma", "LblIdioma", "Idi&oma"}});
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TFormEditarArticulo::Crear_Pagina_Adicional_Articulo() {
    QWidget* p = Crear_Pagina_Adicional();
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    auto* lectura = new QGroupBox(QStringLiteral(" Lectura "), p);
    lectura->setObjectName(QStringLiteral("gbLectura"));
    auto* gl = new QGridLayout(lectura);
    const tFilaLookup valoracion = Crear_Lookup(lectura, QStringLiteral("luValoracion"), QStringLiteral("pValoracion"),
                                                14, QStringLiteral("BtnValoraciones"),
                                                QStringLiteral("BtnLimpiarValoracion"));
    luValoracion = valoracion.Combo;
    luValoracion->SetListField(QStringLiteral("sNombre;Numero"));
    luValoracion->SetDropDownWidth(300, {200, 100});
    edInicioLectura = Edit(lectura, QStringLiteral("edInicioLectura"), QStringLiteral("FechaInicioLectura"));
    BtnInicioLectura = Nuevo_Boton_Fecha(lectura, QStringLiteral("BtnInicioLectura"), edInicioLectura,
                                         QStringLiteral("Fecha de inicio de lectura"));
    edFinLectura = Edit(lectura, QStringLiteral("edFinLectura"), QStringLiteral("FechaFinLectura"));
    BtnFinLectura = Nuevo_Boton_Fecha(lectura, QStringLiteral("BtnFinLectura"), edFinLectura,
                                      QStringLiteral("Fecha de finalización de lectura"));
    edInicio = edInicioLectura;
    edFin = edFinLectura;
    Rango_Fechas(QStringLiteral("FechaInicioLectura"), QStringLiteral("FechaFinLectura"));
    gl->addWidget(Etiqueta(lectura, "LblValoracion", "&Valoración", luValoracion), 0, 0);
    gl->addWidget(valoracion.Fila, 0, 1, 1, 3);
    gl->addWidget(Etiqueta(lectura, "LblInicioLectura", "I&nicio de lectura", edInicioLectura), 1, 0);
    gl->addLayout(Fila_Fecha(edInicioLectura, BtnInicioLectura), 1, 1);
    gl->addWidget(Etiqueta(lectura, "LblFinLectura", "Fin de lect&ura", edFinLectura), 1, 2);
    gl->addLayout(Fila_Fecha(edFinLectura, BtnFinLectura), 1, 3);
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);
    v->addWidget(lectura);
    v->addStretch(1);
}

// Without a data module it does nothing. A failed read is not caught here but goes to the caller,
// as Editar_Registro expects.
void TFormEditarArticulo::Leer_Revistas() {
    if (!FormModuloDatos) return;
    tTabla* revistas = FormModuloDatos->TblRevistas;
    // Read again, the table also tells the lookups that name the issues to ask again.
    if (revistas->Active()) revistas->Refresh();
    else revistas->Open();
}

// Each part is trimmed before joining: "Orbit ", "Monthly" and "2011-0042/03 March" give "Orbit /
// Monthly / 2011-0042/03 March". An empty type name leaves its place blank between the two bars.
// With Existe false the other three are ignored.
QString TFormEditarArticulo::Texto_Revista(bool Existe, const QString& Titulo, const QString& Tipo,
                                           const QString& Numero) {
    if (!Existe) return QStringLiteral("The magazine to which the article belongs, does not exist");
    return Titulo.trimmed() + QStringLiteral(" / ") + Tipo.trimmed() + QStringLiteral(" / ") + Numero.trimmed();
}

int TFormEditarArticulo::Editar_Registro(int Modo, qint64 Id_Revista) {
    // The request is kept apart from m_id_revista, because Preparar_Registro may overwrite the
    // latter with the record's own issue and needs the original value to start again.
    m_id_pedido = Id_Revista;
    m_id_revista = Id_Revista;
    try {
        // The issues' list, as the issues stand now, for the combo to offer them.
        Leer_Revistas();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return QDialog::Rejected;
    }
    return Ejecutar(Modo, [] { return false; });
}

void TFormEditarArticulo::Preparar_Registro() {
    tDataset* d = Dataset();
    // An existing article always shows its own issue, fixed; only a new one without a given
    // issue, or a copy, chooses it.
    m_id_revista = m_id_pedido;
    // Outside new mode the record's own pRevista replaces whatever the caller asked for. A record
    // with no valid value gets 0, not -1, so it still counts as fixed and shows the notice, unless
    // an issue has that Id, instead of offering a choice.
    if (Modo_Edicion() != meNuevo) {
        const QVariant p = Valor_Registro(d, QStringLiteral("pRevista"));
        m_id_revista = p.isValid() ? p.toLongLong() : 0;
    }
    const bool fija = m_id_revista >= 0;
    edRevista->setVisible(fija);
    luRevista->parentWidget()->setVisible(!fija);
    // The label's shortcut has to go to the visible control. The cast gives the conditional a
    // common type, QWidget*, which the two pointers lack by themselves.
    LblRevista->setBuddy(fija ? static_cast<QWidget*>(edRevista) : luRevista);
    if (fija) {
        const std::vector<tFila> r = Datos_Revista(m_id_revista);
        edRevista->setText(r.empty() ? Texto_Revista(false, {}, {}, {})
                                     : Texto_Revista(true, r.front()[0].toString(), r.front()[1].toString(),
                                                     r.front()[2].toString()));
    } else {
        edRevista->clear();
    }
}

QWidget* TFormEditarArticulo::Primer_Control() const {
    // isVisibleTo tells whether the combo would show once the dialog does; isVisible would be
    // false while the dialog itself is still hidden, and the focus would go to the title.
    return luRevista->isVisibleTo(const_cast<TFormEditarArticulo*>(this)) ? static_cast<QWidget*>(luRevista) : edTitulo;
}

bool TFormEditarArticulo::Aceptable() const {
    // The combo's text counts only while the issue is to be chosen; with a fixed issue the combo
    // is hidden and its text is ignored.
    if (m_id_revista == -1 && luRevista->currentText().isEmpty()) return false;
    return TFormEditarFicha::Aceptable();
}

bool TFormEditarArticulo::Adicional_Con_Datos() const {
    return Controles_Con_Texto({luValoracion, edInicioLectura, edFinLectura});
}

void TFormEditarArticulo::Preparar_Entrada() {
    Asignar_Control_Numero(edPagina, 0, false);
    Asignar_Control_Numero(edNumPaginas, 0, false);
}

void TFormEditarArticulo::Antes_De_Grabar() {
    tDataset* d = Dataset();
    // With a fixed issue the user had no combo to choose from, so the key is written here. When it
    // was chosen in the dialog the field is left as the combo set it, and an existing article
    // keeps its issue.
    if (Modo_Edicion() == meNuevo && m_id_revista >= 0) d->FieldByName(QStringLiteral("pRevista")).SetValue(m_id_revista);
    // The magazine type, copied on every save; an issue that no longer exists leaves it.
    const QVariant revista = Valor_Registro(d, QStringLiteral("pRevista"));
    if (!revista.isValid()) return;
    const std::vector<tFila> r = Datos_Revista(revista.toLongLong());
    if (r.empty()) return;
    const QVariant tipo = r.front()[3];
    tCampo& campo = d->FieldByName(QStringLiteral("pTipoRevista"));
    // Null equals only null; otherwise the keys are compared as numbers. A field of 4 and a type
    // of 4 are equal and nothing is written; an empty field with a type of 4, or a field of 4 with
    // no type, is written.
    const bool igual = tipo.isNull() ? campo.IsNull() : (!campo.IsNull() && campo.AsInteger() == tipo.toLongLong());
    if (!igual) campo.SetValue(tipo.isNull() ? QVariant() : tipo);
}
