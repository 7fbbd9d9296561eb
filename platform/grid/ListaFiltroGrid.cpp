// The filter drop-down of a column header.
#include "platform/grid/ListaFiltroGrid.h"

#include "platform/grid/DialogoFiltroColumna.h"
#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

tListaFiltroGrid::tListaFiltroGrid(tVistaGrid& Vista, tColumnaGrid& Columna)
    : QFrame(&Vista, Qt::Popup), m_vista(Vista), m_columna(Columna) {
    setObjectName(QStringLiteral("FilterDropDown"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("FilterValues"));
    // Every row is one line of text: the view lays out none of them to know its size.
    m_lista->setUniformItemSizes(true);
    // A title column can offer a million values, and the view places every row before it shows
    // one (a quarter of a second at a million): it places them a batch at a time instead, the
    // first batch before the list shows and the rest while it is open. A list of a few thousand
    // values is placed whole at once.
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(5000);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(m_lista);
    const QStringList fijas{TextosGrid::Todos(), TextosGrid::Personalizado(), TextosGrid::Vacios(), TextosGrid::No_Vacios()};
    m_modelo = new tModeloValoresFiltro(std::make_shared<const QVector<tValorListaFiltro>>(m_vista.Valores_Filtro(m_columna)),
                                        fijas, this);
    m_lista->setModel(m_modelo);
    connect(m_lista, &QListView::clicked, this, &tListaFiltroGrid::Elegido);
    connect(m_lista, &QListView::activated, this, &tListaFiltroGrid::Elegido);
}

void tListaFiltroGrid::Mostrar(const QPoint& Global) {
    const int filas = std::min(m_modelo->rowCount(), 15);
    const int alto = filas * std::max(m_lista->sizeHintForRow(0), fontMetrics().height() + 2) + 4;
    const int ancho = std::clamp(m_modelo->Ancho_Texto(m_lista->fontMetrics()) + 30, std::max(160, m_columna.Width()), 400);
    QRect r(Global, QSize(ancho, alto));
    // Kept on the screen: a header near the right or bottom edge opens the list inwards.
    if (const QScreen* s = QGuiApplication::screenAt(Global)) {
        const QRect d = s->availableGeometry();
        if (r.right() > d.right()) r.moveRight(d.right());
        if (r.bottom() > d.bottom()) r.moveBottom(Global.y() - 1);
    }
    setGeometry(r);
    show();
    m_lista->setFocus();
}

void tListaFiltroGrid::Elegir(int Fila) {
    if (Fila >= 0 && Fila < m_modelo->rowCount()) Elegido(m_modelo->index(Fila));
}

void tListaFiltroGrid::Elegido(const QModelIndex& I) {
    if (!I.isValid()) return;
    const tValorListaFiltro* valor = m_modelo->Valor(I.row());
    const auto e = valor ? eValor : tEntrada(I.row());
    QPointer<tVistaGrid> vista(&m_vista);
    QPointer<tColumnaGrid> columna(&m_columna);
    // The values outlive the list: the custom filter dialog shows them without reading them again.
    const tListaValoresFiltro valores = m_modelo->Valores();
    const tValorListaFiltro elegido = valor ? *valor : tValorListaFiltro{};
    close();
    switch (e) {
        case eTodos: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Todos); break;
        case eVacios: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Vacios); break;
        case eNoVacios: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::No_Vacios); break;
        case eValor: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Valor, elegido.Valor, elegido.Texto); break;
        case ePersonalizado:
            // The dialog opens once the pop-up has gone, so it does not open under it.
            QTimer::singleShot(0, vista, [vista, columna, valores]() {
                if (!vista || !columna) return;
                // On the heap: the view owns it and may go while it is open.
                QPointer<tDialogoFiltroColumna> d = new tDialogoFiltroColumna(*vista, *columna, vista, valores);
                d->exec();
                delete d;
            });
            break;
    }
}
