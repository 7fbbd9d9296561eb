// The locate window.
#include "shell/LocalizarRegistro.h"

#include "data/CarpetasTrabajo.h"
#include "data/ModuloDatos.h"
#include "data/TextoSql.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/Grid.h"
#include "shell/FormMdi.h"
#include "base/ListasFunciones.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "base/UtilTexto.h"
#include "shell/grids/FiltroSqlVista.h"
#include "shell/grids/FormConfig.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The titles of the open query, read page by page as the grid scrolls down to them: the first
// matches show as soon as the engine gives them, without reading or counting the rest.
class tModeloLocalizar : public QAbstractTableModel {
   public:
    using QAbstractTableModel::QAbstractTableModel;
    // This is also the threshold in Mostrar_Cuenta: a first page shorter than this means the query
    // has already reached its end.
    static constexpr int kFilasLectura = 100;

    // The model borrows the query, so it must stay alive and open until Vaciar or the next
    // Empezar. The first page is read after the reset has ended, because Leer announces its rows
    // as an insertion of its own.
    void Empezar(tQuery* Query, const QString& Clave, const QString& Titulo, const QString& Cabecera) {
        beginResetModel();
        m_query = Query;
        m_clave = Clave;
        m_titulo = Titulo;
        m_cabecera = Cabecera;
        m_filas.clear();
        endResetModel();
        if (m_query && m_query->Active()) {
            m_query->First();
            Leer(kFilasLectura);
        }
    }
    // Detaching the query makes canFetchMore answer false, so the grid cannot read from a query
    // that is being closed or destroyed. Call it before either happens.
    void Vaciar() { Empezar(nullptr, m_clave, m_titulo, m_cabecera); }
    // A row outside the loaded ones gives a null QVariant, which BtnAceptarClick takes as no
    // choice.
    QVariant Clave(int Fila) const { return Fila >= 0 && Fila < int(m_filas.size()) ? m_filas[size_t(Fila)].first : QVariant(); }

    int rowCount(const QModelIndex& P) const override { return P.isValid() ? 0 : int(m_filas.size()); }
    int columnCount(const QModelIndex& P) const override { return P.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& I, int Rol) const override {
        if (!I.isValid() || I.row() >= int(m_filas.size())) return {};
        if (Rol == Qt::DisplayRole) return m_filas[size_t(I.row())].second;
        if (Rol == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int Seccion, Qt::Orientation O, int Rol) const override {
        if (O == Qt::Horizontal && Seccion == 0 && Rol == Qt::DisplayRole) return m_cabecera;
        return QAbstractTableModel::headerData(Seccion, O, Rol);
    }
    // The view asks this when it nears the last loaded row. Testing m_query here also protects
    // Leer, which uses the pointer without a check of its own.
    bool canFetchMore(const QModelIndex& P) const override {
        return !P.isValid() && m_query && m_query->Active() && !m_query->Eof();
    }
    void fetchMore(const QModelIndex& P) override {
        if (!P.isValid()) Leer(kFilasLectura);
    }

   private:
    // Reading goes on from where the query's cursor stopped, so the cursor must not be moved
    // between pages. The rows are gathered first because beginInsertRows needs the last index in
    // advance: with 100 rows loaded and 30 left, it announces 100 to 129.
    void Leer(int Cuantas) {
        std::vector<std::pair<QVariant, QString>> nuevas;
        for (int i = 0; i < Cuantas && !m_query->Eof(); ++i) {
            nuevas.emplace_back(m_query->FieldByName(m_clave).Value(), Texto(m_query->FieldByName(m_titulo).Value()));
            m_query->Next();
        }
        // An empty insertion would give Qt a last row before the first, which beginInsertRows does
        // not accept.
        if (nuevas.empty()) return;
        beginInsertRows(QModelIndex(), int(m_filas.size()), int(m_filas.size() + nuevas.size()) - 1);
        m_filas.insert(m_filas.end(), nuevas.begin(), nuevas.end());
        endInsertRows();
    }
    // Values appear in the user's locale. Fifteen significant digits keep a double such as 0.1
    // from showing its binary rounding error.
    static QString Texto(const QVariant& V) {
        const QLocale l;
        switch (V.metaType().id()) {
            case QMetaType::Double: return l.toString(V.toDouble(), 'g', 15);
            case QMetaType::QDate: return l.toString(V.toDate(), QLocale::ShortFormat);
            case QMetaType::QDateTime: return l.toString(V.toDateTime(), QLocale::ShortFormat);
            default: return V.toString();
        }
    }

    // Not owned: the form holds the query and detaches it here before closing or freeing it.
    tQuery* m_query = nullptr;
    QString m_clave, m_titulo, m_cabecera;
    // Key and title of each row read so far; the index is the grid row.
    std::vector<std::pair<QVariant, QString>> m_filas;
};

// Read in the constructor, so a change affects only windows created afterwards.
int Contexto_Ayuda_Localizar = 0;

// Builds the controls and their connections but no query. Preparar has to follow before the window
// is shown, since Abrir_Lista does nothing without a query.
TFormLocalizarRegistro::TFormLocalizarRegistro(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormLocalizarRegistro"));
    setWindowTitle(QStringLiteral("Localizar registro"));
    iContextoAyuda = Contexto_Ayuda_Localizar;

    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    Marcar_Texto_Programa(LblInfo);
    auto* info = new QHBoxLayout(PanelInfo);
    info->setContentsMargins(8, 6, 8, 6);
    info->addWidget(LblInfo);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    edTexto = new QLineEdit(PanelDatos);
    edTexto->setObjectName(QStringLiteral("edTexto"));
    QFont negrita = edTexto->font();
    negrita.setBold(true);
    edTexto->setFont(negrita);
    PanelNumReg = new QLabel(PanelDatos);
    PanelNumReg->setObjectName(QStringLiteral("PanelNumReg"));
    PanelNumReg->setMinimumWidth(70);
    PanelNumReg->setAlignment(Qt::AlignCenter);
    PanelNumReg->setFrameShape(QFrame::StyledPanel);
    Marcar_Texto_Programa(PanelNumReg);
    GridDatos = new QTableView(PanelDatos);
    GridDatos->setObjectName(QStringLiteral("GridDatos"));
    GridDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDatos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDatos->verticalHeader()->hide();
    GridDatos->horizontalHeader()->setStretchLastSection(true);
    GridDatos->setAlternatingRowColors(true);
    // As a child of the form, the model outlives the destructor's body, so FormClose can still
    // empty it there.
    m_modelo = new tModeloLocalizar(this);
    GridDatos->setModel(m_modelo);
    auto* fila = new QHBoxLayout;
    fila->addWidget(edTexto, 1);
    fila->addWidget(PanelNumReg);
    auto* datos = new QVBoxLayout(PanelDatos);
    datos->setContentsMargins(8, 8, 8, 0);
    datos->addLayout(fila);
    datos->addWidget(GridDatos, 1);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    // Mostrar_Cuenta enables it once the list has at least one row.
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(8, 0, 8, 8);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(PanelInfo);
    principal->addWidget(PanelDatos, 1);
    principal->addLayout(botones);
    resize(420, 460);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Starting a running timer restarts it, so a burst of keystrokes leads to one narrowing, after
    // the last of them.
    Timer->setSingleShot(true);
    Timer->setInterval(200);

    Colorear_Panel(PanelInfo, 0);
    Asignar_Eventos_Foco(PanelDatos);
    Colorear_Controles(PanelDatos, 1);
    // The form sees the Down key before the line edit does; see eventFilter.
    edTexto->installEventFilter(this);

    // Typing restarts the pause; the list narrows once it has passed.
    connect(edTexto, &QLineEdit::textChanged, this, [this] { Timer->start(); });
    connect(Timer, &QTimer::timeout, this, [this] { Aplicar_Texto(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Going through the button gives a double click the same path as Aceptar, pending text
    // included.
    connect(GridDatos, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnAceptar->isEnabled()) BtnAceptar->click();
    });
    Preparar_Formulario();
}

// Within a destructor this call reaches this class's own FormClose. Running it again after a
// normal close does no harm, as its steps can be repeated.
TFormLocalizarRegistro::~TFormLocalizarRegistro() { FormClose(); }

// Stores the set-up and creates the query without opening it; Abrir_Lista does that once the
// window is up. Condicion and Filtro go into the SQL as they are, so they must be valid SQL for
// this table.
void TFormLocalizarRegistro::Preparar(tBaseDatos& Base, const QString& Nombre_Lista, const QString& Tabla,
                                      const QString& Campo_Clave, const QString& Campo_Titulo,
                                      const QString& Etiqueta_Titulo, const QString& Condicion, bool Filtrado,
                                      const QString& Filtro, bool Es_Texto) {
    // Names reach the SQL only in the schema's form.
    m_bd = &Base;
    m_tabla = Base.Nombre_Tabla_Valido(Tabla);
    m_campo_clave = Base.Nombre_Tabla_Valido(Campo_Clave);
    m_campo_titulo = Base.Nombre_Tabla_Valido(Campo_Titulo);
    m_nombre_lista = Nombre_Lista;
    m_etiqueta = Etiqueta_Titulo;
    m_condicion = Condicion.trimmed();
    // A filter that is switched off is dropped here, so the rest of the class need only ask
    // whether m_filtro is empty.
    m_filtro = Filtrado ? Filtro.trimmed() : QString();
    m_es_texto = Es_Texto;
    m_query = std::make_unique<tQuery>(Base, QStringLiteral("QryLocalizar"));
    m_query->ReadOnly = true;
    setWindowTitle(QStringLiteral("Locating %1").arg(Minusculas_Con_Acentos(Nombre_Lista)));
    LblInfo->setText(
        QStringLiteral("Enter some text that could be found in the field \"%1\" of the record to be located.").arg(Etiqueta_Titulo));
    // Must come after m_condicion and m_filtro are set, because Retardo decides by them.
    Timer->setInterval(Retardo());
}

int TFormLocalizarRegistro::Retardo() const { return m_filtro.isEmpty() && m_condicion.isEmpty() ? 200 : 500; }

// Used only in the typed filter; the sorting uses the bare field. For an integer title 1234 the
// engine compares the text '1234', so typing 23 finds it.
QString TFormLocalizarRegistro::Expresion_Titulo() const {
    // A number or date is compared through its text, at most 15 characters of it.
    return m_es_texto ? m_campo_titulo
                      : QStringLiteral("SUBSTRING(CAST(%1 AS VARCHAR(15)) FROM 1 FOR 15)").arg(m_campo_titulo);
}

// Runs once per window, from Abrir_Lista. Later narrowing replaces only the filter and leaves this
// SQL alone.
void TFormLocalizarRegistro::Construir_Query() {
    m_modelo->Vaciar();
    m_query->Close();
    m_query->SQL.clear();
    // The condition or filter may name any column of the table, so all of them are selected;
    // without either, key and title are enough.
    if (!m_filtro.isEmpty() || !m_condicion.isEmpty())
        m_query->SQL << QStringLiteral("select * from %1").arg(m_tabla);
    else
        m_query->SQL << QStringLiteral("select %1, %2 from %3").arg(m_campo_clave, m_campo_titulo, m_tabla);
    if (!m_condicion.isEmpty()) m_query->SQL << QStringLiteral("where (%1)").arg(m_condicion);
    // Without regard to case, as the list sorts its titles; a number sorts as a number.
    m_query->SQL << (m_es_texto ? QStringLiteral("order by %1 COLLATE TEVO_NOCASE").arg(m_campo_titulo)
                                : QStringLiteral("order by %1").arg(m_campo_titulo));
    // The list's filter is set on the query and kept out of the SQL text, so that Aplicar_Texto
    // can replace it with a combined one.
    m_query->SetFilter(m_filtro);
    m_query->SetFiltered(!m_filtro.isEmpty());
    m_query->Open();
    // Must follow Open: Empezar reads the first page only from an active query.
    m_modelo->Empezar(m_query.get(), m_campo_clave, m_campo_titulo, m_etiqueta);
    Mostrar_Cuenta();
}

// Called when the pause ends, and directly by Down and Aceptar while it is still running. Stopping
// the timer first keeps the same text from being applied twice.
void TFormLocalizarRegistro::Aplicar_Texto() {
    Timer->stop();
    // The query is gone once FormClose has run.
    if (!m_query) return;
    tCursorEspera cursor(Qt::BusyCursor);
    const QString t = edTexto->text();
    QString filtro;
    QVariantList parametros;
    if (!t.isEmpty()) {
        // The typed text is a value, never SQL: its wildcards and the escape character match
        // only themselves, and the engine's upper() folds both sides alike.
        filtro = QStringLiteral("upper(%1) LIKE upper(?) ESCAPE '\\'").arg(Expresion_Titulo());
        // Typing 50% binds %50\%%: the outer signs match any surroundings and the escaped one a
        // real percent sign.
        parametros << QVariant(QLatin1Char('%') + Dialecto::Escapar_Like(t) + QLatin1Char('%'));
        // The brackets keep an "or" in the list's filter together. Without them, "typed and a or
        // b" would let in every row that meets b, whatever was typed.
        if (!m_filtro.isEmpty()) filtro = QStringLiteral("(%1) and (%2)").arg(filtro, m_filtro);
    } else {
        // With the text cleared, the list returns to its own filter, or to none.
        filtro = m_filtro;
    }
    // Reopened rather than refreshed: the old position means nothing in the narrowed list, and
    // looking for it would read the whole result.
    m_modelo->Vaciar();
    m_query->Close();
    m_query->SetFilter(filtro, parametros);
    m_query->SetFiltered(!filtro.isEmpty());
    m_query->Open();
    m_modelo->Empezar(m_query.get(), m_campo_clave, m_campo_titulo, m_etiqueta);
    Mostrar_Cuenta();
}

// Works from the first page, so it must come after Empezar.
void TFormLocalizarRegistro::Mostrar_Cuenta() {
    const bool hay = m_modelo->rowCount(QModelIndex()) > 0;
    BtnAceptar->setEnabled(hay);
    // Gives Aceptar a row to take and Down a place to start from.
    if (hay) GridDatos->selectRow(0);
    if (!hay) {
        PanelNumReg->setText(QStringLiteral("0"));
        return;
    }
    // A page of 37 rows is the whole result, so 37 is exact. A full page of 100 may have more
    // behind it, and goes on to the engine's count.
    if (m_modelo->rowCount(QModelIndex()) < tModeloLocalizar::kFilasLectura) {
        PanelNumReg->setText(QString::number(m_modelo->rowCount(QModelIndex())));
        return;
    }
    // A long list is counted once its first rows are on the screen; a newer text makes the
    // count of the older one moot.
    PanelNumReg->setText(QStringLiteral("..."));
    // Each request keeps its own number. If 4 and 5 are both waiting, 4 finds the counter at 5 and
    // gives up; FormClose raises the counter too, which cancels whatever is waiting.
    const int pedida = ++m_cuenta_pedida;
    // With this as the timer's context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, pedida] {
        if (pedida != m_cuenta_pedida || !m_query || !m_query->Active()) return;
        tCursorEspera cursor(Qt::BusyCursor);
        PanelNumReg->setText(QString::number(m_query->RecordCount()));
    });
}

// The window can be shown more than once, but the list is opened only the first time. The flag is
// set before processEvents because that call can run other events that lead back here.
void TFormLocalizarRegistro::Abrir_Lista() {
    if (m_abierta || !m_query) return;
    m_abierta = true;
    // Lets the window paint itself before the query blocks the thread.
    QApplication::processEvents();
    // The window may have been closed meanwhile (Escape at once): its query is gone then.
    if (!m_query) return;
    tCursorEspera cursor(Qt::BusyCursor);
    Construir_Query();
}

void TFormLocalizarRegistro::showEvent(QShowEvent* E) {
    tFormBaseDialogo::showEvent(E);
    // Opened once the window is up, so the user sees it at once, even on a long list.
    QTimer::singleShot(0, this, [this] { Abrir_Lista(); });
}

void TFormLocalizarRegistro::FormShow() {
    Resaltar_Fuente(GridDatos, Ajustes_Estilo().Resaltado_Negrita, Ajustes_Estilo().Color_Resaltado);
    Resaltar_Fuente(PanelNumReg, Ajustes_Estilo().Resaltado_Negrita, Ajustes_Estilo().Color_Resaltado);
    edTexto->setFocus();
}

// The model holds a bare pointer to the query, so it is emptied before the query is freed.
// m_resultado is left alone, as Localizar_Registro reads it after the window has closed.
void TFormLocalizarRegistro::FormClose() {
    Timer->stop();
    ++m_cuenta_pedida;
    if (m_modelo) m_modelo->Vaciar();
    m_query.reset();
}

bool TFormLocalizarRegistro::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == edTexto && Evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down) {
        // Down goes on into the list, one record down.
        if (Timer->isActive()) Aplicar_Texto();
        GridDatos->setFocus();
        // Without a current row the index is -1 and counts as row 0. From row 0 Down selects row
        // 1; on the last loaded row the selection stays.
        const int actual = std::max(0, GridDatos->currentIndex().row());
        if (actual + 1 < m_modelo->rowCount(QModelIndex())) GridDatos->selectRow(actual + 1);
        // The key ends here and does not reach the line edit.
        return true;
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

void TFormLocalizarRegistro::BtnAceptarClick() {
    BtnAceptar->setFocus();
    // A text typed a moment ago counts, even when its pause has not passed yet.
    if (Timer->isActive()) Aplicar_Texto();
    // Applying the pending text may have emptied the list. The dialog is then still accepted, but
    // the result stays -1.
    if (m_modelo->rowCount(QModelIndex()) > 0) {
        // When the text has just been applied, this is the first match, which Mostrar_Cuenta
        // selected.
        const int fila = std::max(0, GridDatos->currentIndex().row());
        const QVariant clave = m_modelo->Clave(fila);
        if (!clave.isNull()) m_resultado = clave.toLongLong();
    }
    accept();
}

qint64 Localizar_Registro(tBaseDatos& Base, const QString& Nombre_Lista, const QString& Tabla,
                          const QString& Campo_Clave, const QString& Campo_Titulo, const QString& Etiqueta_Titulo,
                          const QString& Condicion, bool Filtrado, const QString& Filtro, bool Es_Texto) {
    std::unique_ptr<TFormLocalizarRegistro> f;
    {
        // The inner block ends the wait cursor before exec hands the window to the user.
        tCursorEspera cursor(Qt::WaitCursor);
        f = std::make_unique<TFormLocalizarRegistro>(QApplication::activeWindow());
        f->Preparar(Base, Nombre_Lista, Tabla, Campo_Clave, Campo_Titulo, Etiqueta_Titulo, Condicion, Filtrado, Filtro,
                    Es_Texto);
    }
    // The dialog code is not needed: cancelling leaves the result at its initial -1.
    f->exec();
    return f->Resultado();
}

// Gathers from the list window what the locate window needs. It gives -1 when there is no dataset,
// database or table, the same answer as a cancelled search.
qint64 Localizar_Registro_Lista(tFormMdi& Lista) {
    tDataset* d = Lista.Dataset();
    // The dataset behind the window's data source, when there is one, takes precedence over the
    // window's own.
    if (auto* fuente = Lista.Ds; fuente && fuente->DataSet()) d = fuente->DataSet();
    if (!d || !d->Database()) return -1;
    QString nombre, tabla, titulo;
    if (qobject_cast<TFormConfig*>(&Lista)) {
        nombre = QStringLiteral("Table configuration");
        tabla = QStringLiteral("BdConfig");
        titulo = QStringLiteral("sNombre");
    } else {
        // Drops the top bit before the look-ups by function: 0x85 becomes 5. Campo_Titulo below
        // still receives the full value.
        const quint8 f = quint8(Lista.pFuncion & 0x7F);
        nombre = Lista_Funciones.value(f);
        tabla = Nombre_Tabla_Funcion(f);
        titulo = TFormModuloDatos::Campo_Titulo(Lista.pFuncion);
    }
    if (tabla.isEmpty()) return -1;
    // The title field may be absent from the dataset; its name then serves as the label.
    tCampo* c = d->FindField(titulo);
    const QString etiqueta = c && !c->DisplayLabel.isEmpty() ? c->DisplayLabel : titulo;
    // The list's own condition: a query's where clause, a table's grid filter.
    QString condicion;
    if (auto* q = dynamic_cast<tQuery*>(d))
        condicion = Clausula_Where(*q);
    else if (Lista.cxGrid)
        condicion = Filtro_Sql_Vista(Lista.cxGrid->ActiveView());
    // An unknown field counts as text, so it is compared without a cast and sorted without regard
    // to case.
    const bool es_texto = !c || c->DataType == tTipoCampo::String || c->DataType == tTipoCampo::Memo;
    return Localizar_Registro(*d->Database(), nombre, tabla, QStringLiteral("Id"), titulo, etiqueta, condicion,
                              d->Filtered(), d->Filter(), es_texto);
}
