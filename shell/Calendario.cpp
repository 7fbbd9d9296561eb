// The date picker window.
#include "shell/Calendario.h"

#include "base/InfoFuente.h"
#include "shell/RepButton.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistemaEstilo.h"
#include "shell/Calendario2000.h"

#include <QApplication>
#include <algorithm>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Drives a modal date dialog whose only real state is the selected date inside Cal2000. Arrows,
// lists and the today button all write that selection, its change signal refreshes the caption,
// and GetFecha reads it back. The month and year lists float over the grid: Alternar_Lista opens
// one, Confirmar_Lista turns its row into a date, and Cerrar_Listas hides both without choosing.
// The event filter adds the keyboard and focus rules, so a list left by any route still ends in
// one of those methods.
constexpr int kPrimerAnio = 1900, kUltimoAnio = 2099;

tRepButton* Flecha(QWidget* Padre, const char* Nombre, const char* Hint, QStyle::StandardPixmap Icono) {
    auto* b = new tRepButton(Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setToolTip(QString::fromUtf8(Hint));
    b->setIcon(Padre->style()->standardIcon(Icono));
    b->fRepeticion = true;
    b->RepeatPause = 100;
    b->setFixedSize(28, 26);
    // Speed buttons: clicking them leaves the focus where it was (an open list stays open).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}  // namespace

TFmCalendario::TFmCalendario(QWidget* Padre)
    // The picker stays above the window that opened it.
    : tFormBaseDialogo(Padre ? Padre : QApplication::activeWindow()) {
    setObjectName(QStringLiteral("FmCalendario"));
    setWindowTitle(QStringLiteral("Seleccionar una fecha"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    PanelFecha = new QFrame(this);
    PanelFecha->setObjectName(QStringLiteral("PanelFecha"));
    // A child frame does not paint its Window colour unless this is on, so the blue set below
    // would not show.
    PanelFecha->setAutoFillBackground(true);
    QPalette p = PanelFecha->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    PanelFecha->setPalette(p);
    LblFecha = new QLabel(PanelFecha);
    LblFecha->setObjectName(QStringLiteral("LblFecha"));
    LblFecha->setAlignment(Qt::AlignCenter);
    Marcar_Texto_Programa(LblFecha);
    auto* panel = new QHBoxLayout(PanelFecha);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->addWidget(LblFecha);

    BtnAnoAnt = Flecha(this, "BtnAnoAnt", "Año anterior", QStyle::SP_MediaSeekBackward);
    BtnMesAnt = Flecha(this, "BtnMesAnt", "Mes anterior", QStyle::SP_ArrowLeft);
    BtnMesSig = Flecha(this, "BtnMesSig", "Mes siguiente", QStyle::SP_ArrowRight);
    BtnAnoSig = Flecha(this, "BtnAnoSig", "Año siguiente", QStyle::SP_MediaSeekForward);
    BtnMes = new QPushButton(QStringLiteral("&Mes"), this);
    BtnMes->setObjectName(QStringLiteral("BtnMes"));
    BtnMes->setCheckable(true);
    BtnAnio = new QPushButton(QStringLiteral("Añ&o"), this);
    BtnAnio->setObjectName(QStringLiteral("BtnAnio"));
    BtnAnio->setCheckable(true);
    for (QPushButton* b : {BtnMes, BtnAnio}) {
        // Push buttons in a dialog are auto-default unless told otherwise; turning it off keeps
        // Enter for BtnAceptar.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    Cal2000 = new tCalendario2000(this);
    Cal2000->setNavigationBarVisible(false);
    Cal2000->setDateRange(QDate(kPrimerAnio, 1, 1), QDate(kUltimoAnio, 12, 31));
    QPalette pc = Cal2000->palette();
    pc.setColor(QPalette::Base, Qt::white);
    Cal2000->setPalette(pc);

    lbMeses = new QListWidget(this);
    lbMeses->setObjectName(QStringLiteral("lbMeses"));
    // Row and month differ by one: row 0 is January. Alternar_Lista and Confirmar_Lista both rely
    // on this order.
    for (int m = 1; m <= 12; ++m) lbMeses->addItem(Nombre_Mes(m, true));
    lbAnios = new QListWidget(this);
    lbAnios->setObjectName(QStringLiteral("lbAnios"));
    for (int a = kPrimerAnio; a <= kUltimoAnio; ++a) lbAnios->addItem(QString::number(a));
    for (QListWidget* l : {lbMeses, lbAnios}) {
        l->hide();
        // The loop at the end of the constructor installs the same filter on these lists again; Qt
        // keeps one entry per filter object, so an event still arrives once.
        l->installEventFilter(this);
        // Keys only move through a list (Qt reports no click for them); a click or Enter
        // chooses, and so does leaving the list.
        connect(l, &QListWidget::itemClicked, this, [this, l] { Confirmar_Lista(l); });
    }

    BtnFechaHoy = new QPushButton(this);
    BtnFechaHoy->setObjectName(QStringLiteral("BtnFechaHoy"));
    BtnFechaHoy->setAutoDefault(false);
    Marcar_Texto_Programa(BtnFechaHoy);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);

    auto* navegacion = new QHBoxLayout;
    navegacion->addWidget(BtnAnoAnt);
    navegacion->addWidget(BtnMesAnt);
    navegacion->addStretch();
    navegacion->addWidget(BtnMes);
    navegacion->addWidget(BtnAnio);
    navegacion->addStretch();
    navegacion->addWidget(BtnMesSig);
    navegacion->addWidget(BtnAnoSig);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnFechaHoy);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(8, 8, 8, 8);
    principal->addWidget(PanelFecha);
    principal->addLayout(navegacion);
    principal->addWidget(Cal2000, 1);
    principal->addLayout(botones);
    setFixedSize(412, 330);

    // addMonths shortens a day the target month lacks, and the lost days do not come back: 31
    // January plus one month gives 28 or 29 February, and one more gives 28 or 29 March. An open
    // list is closed first without taking its row.
    auto paso = [this](int Meses) {
        Cerrar_Listas();
        Cal2000->setSelectedDate(Cal2000->selectedDate().addMonths(Meses));
    };
    // Each connection copies paso, a local that ends with the constructor.
    connect(BtnMesAnt, &QToolButton::clicked, this, [paso] { paso(-1); });
    connect(BtnMesSig, &QToolButton::clicked, this, [paso] { paso(1); });
    connect(BtnAnoAnt, &QToolButton::clicked, this, [paso] { paso(-12); });
    connect(BtnAnoSig, &QToolButton::clicked, this, [paso] { paso(12); });
    connect(BtnMes, &QPushButton::clicked, this, [this] { Alternar_Lista(BtnMes, lbMeses, BtnAnio, lbAnios); });
    connect(BtnAnio, &QPushButton::clicked, this, [this] { Alternar_Lista(BtnAnio, lbAnios, BtnMes, lbMeses); });
    connect(BtnFechaHoy, &QPushButton::clicked, this, [this] {
        Cerrar_Listas();
        SetFecha(QDate::currentDate());
    });
    connect(Cal2000, &QCalendarWidget::selectionChanged, this, &TFmCalendario::Mostrar_Fecha);
    connect(Cal2000, &QCalendarWidget::currentPageChanged, this, [this](int Anio, int Mes) {
        // Paging with the grid's own keys moves the selection along.
        const QDate f = Cal2000->selectedDate();
        // Only paging that left the selection behind passes this test; when the selection itself
        // turned the page, the months already agree and nothing is set again. With 31 March
        // selected, paging to April selects min(31, 30), the 30th.
        if (f.year() != Anio || f.month() != Mes)
            Cal2000->setSelectedDate(QDate(Anio, Mes, std::min(f.day(), QDate(Anio, Mes, 1).daysInMonth())));
    });
    // Qt also emits this signal when Enter is pressed in the grid.
    connect(Cal2000, &QCalendarWidget::activated, this, [this] { Aceptar(); });
    connect(BtnAceptar, &QPushButton::clicked, this, &TFmCalendario::Aceptar);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A starting value for callers that set none; FormShow leaves the date alone, so SetFecha may
    // be called before the dialog is shown.
    SetFecha(QDate::currentDate());
    Preparar_Formulario();
    // Every key released in the window may open a list (no Alt needed).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The selection goes first: turning the page first would make the page handler pick an
// intermediate date in the new month. The caption is written explicitly because Qt sends no change
// signal when the same date is set again.
void TFmCalendario::SetFecha(const QDate& Fecha) {
    Cal2000->setSelectedDate(Fecha);
    Cal2000->setCurrentPage(Fecha.year(), Fecha.month());
    Mostrar_Fecha();
}

// Cancelling does not restore the earlier date, so the caller must look at the dialog's result
// before using this one.
QDate TFmCalendario::GetFecha() const { return Cal2000->selectedDate(); }

void TFmCalendario::Mostrar_Fecha() { LblFecha->setText(Fecha_Texto_Dia(false, Cal2000->selectedDate())); }

void TFmCalendario::FormShow() {
    BtnFechaHoy->setText(QStringLiteral("Today's date: %1").arg(QDate::currentDate().toString(Formato_Fecha_Corta)));
    const QColor resaltado = Color_De_Windows(Ajustes_Estilo().Color_Resaltado);
    for (QPushButton* b : {BtnMes, BtnAnio}) {
        // Each font is copied, made bold and put back, so its family and size stay as they were.
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, resaltado);
        b->setPalette(p);
    }
    QFont fc = Cal2000->font();
    fc.setBold(true);
    Cal2000->setFont(fc);
    QFont fl = LblFecha->font();
    fl.setBold(true);
    LblFecha->setFont(fl);
    QPalette pl = LblFecha->palette();
    pl.setColor(QPalette::WindowText, Qt::yellow);
    LblFecha->setPalette(pl);
    Mostrar_Fecha();
    // With the focus on the grid, the arrow keys move through the days from the start.
    Cal2000->setFocus();
}

// setChecked emits no clicked signal, so releasing the buttons here does not run Alternar_Lista
// again.
void TFmCalendario::Cerrar_Listas() {
    for (QPushButton* b : {BtnMes, BtnAnio}) b->setChecked(false);
    lbMeses->hide();
    lbAnios->hide();
}

void TFmCalendario::Alternar_Lista(QPushButton* Boton, QListWidget* Lista, QPushButton* Otro, QListWidget* Otra) {
    Otro->setChecked(false);
    Otra->hide();
    // The button has already toggled when clicked arrives, so unchecked means this click is
    // closing an open list; the date stays as it was.
    if (!Boton->isChecked()) {
        Lista->hide();
        return;
    }
    const QDate f = Cal2000->selectedDate();
    // The current date becomes the current row: March gives row 2, and 2024 gives 2024 - 1900 =
    // row 124.
    Lista->setCurrentRow(Lista == lbMeses ? f.month() - 1 : f.year() - kPrimerAnio);
    // Twelve rows and a half, below the button.
    const int alto = int(Lista->sizeHintForRow(0) * 12.5) + 2 * Lista->frameWidth();
    // The list belongs to the dialog and to no layout, so the button's lower edge is converted to
    // dialog coordinates and the list is raised above the grid.
    const QPoint abajo = Boton->mapTo(this, QPoint(0, Boton->height()));
    Lista->setGeometry(abajo.x(), abajo.y(), std::max(Boton->width(), 120), alto);
    Lista->raise();
    Lista->show();
    Lista->scrollToItem(Lista->currentItem(), QAbstractItemView::PositionAtCenter);
    // The list needs the focus both to receive keys and to report, by losing it, that the user has
    // left.
    Lista->setFocus();
}

void TFmCalendario::Confirmar_Lista(QListWidget* Lista) {
    // Hiding a list and moving the focus can lead back here; a list that is already hidden must
    // not choose twice.
    if (!Lista->isVisible()) return;
    const int fila = Lista->currentRow();
    const QDate f = Cal2000->selectedDate();
    if (fila >= 0) {
        // The row becomes a distance in months. From 31 January 2024, row 1 of the months gives 1
        // + 1 - 1 = 1, hence 29 February; row 123 of the years gives 12 * (123 + 1900 - 2024) =
        // -12, hence 31 January 2023.
        const int meses = Lista == lbMeses ? fila + 1 - f.month() : 12 * (fila + kPrimerAnio - f.year());
        Cal2000->setSelectedDate(f.addMonths(meses));
    }
    Cerrar_Listas();
    Cal2000->setFocus();
}

void TFmCalendario::Aceptar() {
    // Taking the focus from an open list makes the event filter confirm its row, so that choice
    // reaches the date before the dialog closes.
    BtnAceptar->setFocus();
    accept();
}

// "Añ&o" gives O and "&Mes" gives M, so the keys follow the captions if those change.
QChar TFmCalendario::Tecla_Rapida(const QString& Texto) {
    const int i = int(Texto.indexOf(QLatin1Char('&')));
    return i >= 0 && i + 1 < Texto.size() ? Texto.at(i + 1).toUpper() : QChar();
}

bool TFmCalendario::eventFilter(QObject* Objeto, QEvent* Evento) {
    auto* lista = qobject_cast<QListWidget*>(Objeto);
    if (lista && (lista == lbMeses || lista == lbAnios)) {
        if (Evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(Evento)->key();
            // Moving through the list with the keys is not a choice; Enter is.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // The key is consumed here; passed on, Enter could reach the default button and
                // close the whole dialog.
                Confirmar_Lista(lista);
                return true;
            }
            if (k == Qt::Key_Escape) {
                // Escape drops the highlighted row and, being consumed, closes the list but not
                // the dialog.
                Cerrar_Listas();
                Cal2000->setFocus();
                return true;
            }
        } else if (Evento->type() == QEvent::FocusOut && lista->isVisible()) {
            // Switching to another window also takes the focus away and therefore chooses the row.
            // A list being hidden is no longer visible and is skipped.
            Confirmar_Lista(lista);
        }
    }
    if (Evento->type() == QEvent::KeyRelease && isActiveWindow()) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        // Auto-repeat releases are skipped so that a held key acts once, and Alt and Ctrl
        // combinations are left to the normal shortcuts.
        if (!k->isAutoRepeat() && k->text().size() == 1 && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            const QChar c = k->text().at(0).toUpper();
            // A typed "m" matches M and clicks the button, taking the same path as the mouse.
            // While the list is open its key is left alone, so it cannot close it.
            if (c == Tecla_Rapida(BtnMes->text()) && !lbMeses->isVisible()) {
                BtnMes->click();
                return true;
            }
            if (c == Tecla_Rapida(BtnAnio->text()) && !lbAnios->isVisible()) {
                BtnAnio->click();
                return true;
            }
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}
