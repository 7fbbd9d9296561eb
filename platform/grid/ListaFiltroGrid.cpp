// The filter drop-down of a column header.
#include "platform/grid/ListaFiltroGrid.h"

#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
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
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("FilterValues"));
    m_lista->setUniformItemSizes(true);
    l->addWidget(m_lista);
    auto fija = [this](const QString& Texto, tEntrada E) {
        auto* i = new QListWidgetItem(Texto, m_lista);
        i->setData(Qt::UserRole, int(E));
    };
    fija(TextosGrid::Todos(), eTodos);
    fija(TextosGrid::Personalizado(), ePersonalizado);
    fija(TextosGrid::Vacios(), eVacios);
    fija(TextosGrid::No_Vacios(), eNoVacios);
    m_valores = m_vista.Valores_Filtro(m_columna);
    for (int v = 0; v < m_valores.size(); ++v) {
        auto* i = new QListWidgetItem(m_valores[v].Texto, m_lista);
        i->setData(Qt::UserRole, int(eValor));
        i->setData(Qt::UserRole + 1, v);
    }
    connect(m_lista, &QListWidget::itemClicked, this, &tListaFiltroGrid::Elegido);
    connect(m_lista, &QListWidget::itemActivated, this, &tListaFiltroGrid::Elegido);
}

void tListaFiltroGrid::Mostrar(const QPoint& Global) {
    const int filas = std::min(m_lista->count(), 15);
    const int alto = filas * std::max(m_lista->sizeHintForRow(0), fontMetrics().height() + 2) + 4;
    // The width from a sample of the texts: measuring every one of tens of thousands of values
    // would cost more than reading them.
    const QFontMetrics fm = m_lista->fontMetrics();
    const int n = m_lista->count();
    const int paso = std::max(1, n / 200);
    int texto = 0;
    for (int i = 0; i < n; i += (i < 4 ? 1 : paso)) texto = std::max(texto, fm.horizontalAdvance(m_lista->item(i)->text()));
    const int ancho = std::clamp(texto + 30, std::max(160, m_columna.Width()), 400);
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
    if (QListWidgetItem* i = m_lista->item(Fila)) Elegido(i);
}

void tListaFiltroGrid::Elegido(QListWidgetItem* I) {
    if (!I) return;
    const auto e = tEntrada(I->data(Qt::UserRole).toInt());
    QPointer<tVistaGrid> vista(&m_vista);
    QPointer<tColumnaGrid> columna(&m_columna);
    close();
    switch (e) {
        case eTodos: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Todos); break;
        case eVacios: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Vacios); break;
        case eNoVacios: m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::No_Vacios); break;
        case eValor: {
            const tValorListaFiltro& v = m_valores.at(I->data(Qt::UserRole + 1).toInt());
            m_vista.Filtrar_Columna(m_columna, tEleccionFiltro::Valor, v.Valor, v.Texto);
            break;
        }
        case ePersonalizado:
            // The dialog opens once the pop-up has gone, so it does not open under it.
            QTimer::singleShot(0, vista, [vista, columna]() {
                if (vista && columna) vista->Filtro_Personalizado(*columna);
            });
            break;
    }
}
