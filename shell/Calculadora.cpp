// The desk calculator window.
#include "shell/Calculadora.h"

#include "shell/InfoCalculadora.h"
#include "shell/UtilSistema.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the calculator's keypad and panels and passes clicks, typed keys and pasted text to
// m_estado, which does the arithmetic. A click runs the action its key was given in Tecla, and a
// typed character is mapped in keyPressEvent; both then call Mostrar_Estado, which copies the
// state to the panels, so the panels hold no data of their own. The state reports an error from
// inside a calculation, so it needs the Al_Reiniciar callback to clear the panels before the
// message appears. The currency keys work with the shared Info_Calculadora, and their faces are
// refreshed each time the window is shown.
int Contexto_Ayuda_Calculadora = 0;

namespace {
// A "short|long" hint: the short part is the tooltip, the long one the status-bar text.
void Poner_Hint(QWidget* W, const QString& Hint) {
    // Without a bar the whole text serves as both. For example "12|The value of the memory is 12"
    // gives the tooltip "12" and the sentence after the bar as status text.
    const qsizetype barra = Hint.indexOf(QLatin1Char('|'));
    W->setToolTip(barra < 0 ? Hint : Hint.left(barra));
    W->setStatusTip(barra < 0 ? Hint : Hint.mid(barra + 1));
}

// Builds one sunken, read-only panel. Callers choose the horizontal alignment alone, as vertical
// centring is added here.
QLabel* Panel(QWidget* Padre, const char* Nombre, Qt::Alignment Alineacion) {
    auto* l = new QLabel(Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Alineacion | Qt::AlignVCenter);
    l->setMinimumHeight(22);
    // Numbers and symbols the calculator writes: the same in every language.
    Marcar_Texto_Programa(l);
    return l;
}

// The currency keys' glyphs: a coin with an arrow towards it (into the local or the foreign one).
QIcon Icono_Moneda(bool Divisa) {
    QPixmap p(22, 16);
    // A new pixmap starts with undefined contents, so it has to be cleared before anything is
    // drawn on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0x80, 0x60, 0x00));
    g.setBrush(Divisa ? QColor(0x9F, 0xD8, 0x7F) : QColor(0xFF, 0xD7, 0x40));
    // The two pictures mirror each other in the 22-pixel width: the foreign coin spans 9.5 to 21.5
    // with its arrow running from 1 to 8, and the local coin spans 0.5 to 12.5 with its arrow
    // running from 21 back to 14.
    g.drawEllipse(QRectF(Divisa ? 9.5 : 0.5, 1.5, 12, 12));
    g.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
    const qreal y = 8;
    if (Divisa) {
        g.drawLine(QPointF(1, y), QPointF(8, y));
        g.drawLine(QPointF(5, y - 3), QPointF(8, y));
        g.drawLine(QPointF(5, y + 3), QPointF(8, y));
    } else {
        g.drawLine(QPointF(21, y), QPointF(14, y));
        g.drawLine(QPointF(17, y - 3), QPointF(14, y));
        g.drawLine(QPointF(17, y + 3), QPointF(14, y));
    }
    return QIcon(p);
}
}  // namespace

// Makes one keypad key and ties it to its action. The action changes only the state; the refresh
// is added here, so an action passed in need not call Mostrar_Estado itself.
QPushButton* TFmCalculadora::Tecla(const char* Nombre, const QString& Texto, std::function<void()> Accion) {
    auto* b = new QPushButton(Texto, this);
    b->setObjectName(QString::fromLatin1(Nombre));
    // The keys leave the keyboard to the window, which maps it itself (Space is the sign key).
    b->setFocusPolicy(Qt::NoFocus);
    // In a dialog a push button is auto-default unless told otherwise, and Enter would then click
    // it instead of working as the equals key.
    b->setAutoDefault(false);
    b->setFixedHeight(28);
    b->setMinimumWidth(46);
    // Ignoring the width of the text lets the grid share the width out, so "Mx" and "1/x" do not
    // make their columns wider than the digits' ones.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Marcar_Texto_Programa(b);
    // Accion is moved into the connection, which keeps it alive as long as the key. The refresh
    // has to come after it, or the panels would show the state before the click.
    connect(b, &QPushButton::clicked, this, [this, Accion = std::move(Accion)]() {
        Accion();
        Mostrar_Estado();
    });
    return b;
}

TFmCalculadora::TFmCalculadora(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    // This replaces the whole set of window flags, so the title bar and close button must be named
    // again next to the stay-on-top flag.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    // A fixed-size window that opens centred: it keeps no saved position.
    fCentradoPantalla = true;
    // The value is copied when the window is built; a later change of the variable does not reach
    // a window that already exists.
    iContextoAyuda = Contexto_Ayuda_Calculadora;
    // The key actions below capture this reference. It stands for the member m_estado and not for
    // a local object, so it stays valid after the constructor returns, and also after
    // Usar_Separador assigns a new value to the member.
    tEstadoCalculadora& e = m_estado;

    PnlDisplay = Panel(this, "PnlDisplay", Qt::AlignRight);
    QFont grande = PnlDisplay->font();
    grande.setPixelSize(20);
    grande.setBold(true);
    PnlDisplay->setFont(grande);
    PnlDisplay->setMinimumHeight(34);
    // A label does not paint its palette's Window colour by itself; without this the white
    // background set below would not show.
    PnlDisplay->setAutoFillBackground(true);
    QPalette pd = PnlDisplay->palette();
    pd.setColor(QPalette::Window, Qt::white);
    PnlDisplay->setPalette(pd);
    PnlOperando1 = Panel(this, "PnlOperando1", Qt::AlignRight);
    PnlOperacion = Panel(this, "PnlOperacion", Qt::AlignCenter);
    PnlOperando2 = Panel(this, "PnlOperando2", Qt::AlignRight);
    PnlOperacionNueva = Panel(this, "PnlOperacionNueva", Qt::AlignCenter);
    PnlMemoria = Panel(this, "PnlMemoria", Qt::AlignCenter);
    PnlConstante = Panel(this, "PnlConstante", Qt::AlignCenter);
    // The symbol panels keep a fixed width, so the two operand panels share what is left of the
    // row.
    for (QLabel* l : {PnlOperacion, PnlOperacionNueva, PnlMemoria, PnlConstante}) l->setFixedWidth(34);

    for (int i = 0; i < 10; ++i) {
        const QByteArray nombre = "BtnNum" + QByteArray::number(i);
        // The digit i is captured by value, since the loop variable is gone by the time a key is
        // clicked.
        BtnNum[i] = Tecla(nombre.constData(), QString::number(i), [&e, i]() { e.Entrada(QString::number(i)); });
    }
    // The key shows the calculator's own separator but sends a point; Entrada accepts the point as
    // the separator key and writes m_sep in its place.
    BtnPunto = Tecla("BtnPunto", QString(e.Separador()), [&e]() { e.Entrada(QStringLiteral(".")); });
    BtnSigno = Tecla("BtnSigno", QStringLiteral("±"), [&e]() { e.Signo(); });
    BtnSumar = Tecla("BtnSumar", QStringLiteral("+"), [&e]() { e.Operador(tEstadoCalculadora::opSumar); });
    BtnRestar = Tecla("BtnRestar", QStringLiteral("–"), [&e]() { e.Operador(tEstadoCalculadora::opRestar); });
    BtnMultiplicar = Tecla("BtnMultiplicar", QStringLiteral("x"), [&e]() { e.Operador(tEstadoCalculadora::opMultiplicar); });
    BtnDividir = Tecla("BtnDividir", QStringLiteral("/"), [&e]() { e.Operador(tEstadoCalculadora::opDividir); });
    BtnPorcentaje = Tecla("BtnPorcentaje", QStringLiteral("%"), [&e]() { e.Operador(tEstadoCalculadora::opPorcentaje); });
    BtnIgual = Tecla("BtnIgual", QStringLiteral("="), [&e]() { e.Igual(); });
    BtnInverso = Tecla("BtnInverso", QStringLiteral("1/x"), [&e]() { e.Inverso(); });
    BtnRaizCuadrada = Tecla("BtnRaizCuadrada", QStringLiteral("√"), [&e]() { e.Raiz_Cuadrada(); });
    BtnBorrar = Tecla("BtnBorrar", QStringLiteral("CL"), [&e]() { e.Borrar(); });
    BtnBorrarTodo = Tecla("BtnBorrarTodo", QStringLiteral("CA"), [&e]() { e.Borrar_Todo(); });
    BtnRetroceso = Tecla("BtnRetroceso", QStringLiteral("←"), [&e]() { e.Retroceso(); });
    BtnMS = Tecla("BtnMS", QStringLiteral("MS"), [&e]() { e.Memoria_Guardar(); });
    BtnMR = Tecla("BtnMR", QStringLiteral("MR"), [&e]() { e.Memoria_Recuperar(); });
    BtnMC = Tecla("BtnMC", QStringLiteral("MC"), [&e]() { e.Memoria_Borrar(); });
    BtnMSumar = Tecla("BtnMSumar", QStringLiteral("M+"), [&e]() { e.Memoria_Operar(tEstadoCalculadora::mSumar); });
    BtnMRestar = Tecla("BtnMRestar", QStringLiteral("M–"), [&e]() { e.Memoria_Operar(tEstadoCalculadora::mRestar); });
    BtnMMultiplicar =
        Tecla("BtnMMultiplicar", QStringLiteral("Mx"), [&e]() { e.Memoria_Operar(tEstadoCalculadora::mMultiplicar); });
    BtnMDividir = Tecla("BtnMDividir", QStringLiteral("M/"), [&e]() { e.Memoria_Operar(tEstadoCalculadora::mDividir); });
    BtnKS = Tecla("BtnKS", QStringLiteral("KS"), [&e]() { e.Constante_Guardar(); });
    BtnKR = Tecla("BtnKR", QStringLiteral("KR"), [&e]() { e.Constante_Recuperar(); });
    BtnKC = Tecla("BtnKC", QStringLiteral("KC"), [&e]() { e.Constante_Borrar(); });
    BtnKSumar = Tecla("BtnKSumar", QStringLiteral("K+"), [&e]() { e.Constante_Operar(tEstadoCalculadora::mSumar); });
    BtnKRestar = Tecla("BtnKRestar", QStringLiteral("K–"), [&e]() { e.Constante_Operar(tEstadoCalculadora::mRestar); });
    BtnKMultiplicar =
        Tecla("BtnKMultiplicar", QStringLiteral("Kx"), [&e]() { e.Constante_Operar(tEstadoCalculadora::mMultiplicar); });
    BtnKDividir = Tecla("BtnKDividir", QStringLiteral("K/"), [&e]() { e.Constante_Operar(tEstadoCalculadora::mDividir); });
    // Info_Calculadora is a global read at the click, so a changed exchange rate counts from the
    // next conversion without rebuilding the window.
    BtnConvMonedaPropia =
        Tecla("BtnConvMonedaPropia", QString(), [&e]() { e.Convertir_Moneda(false, Info_Calculadora); });
    BtnConvMonedaDivisa =
        Tecla("BtnConvMonedaDivisa", QString(), [&e]() { e.Convertir_Moneda(true, Info_Calculadora); });

    BtnEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    BtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    // Sending the value to a field is not offered by the program's own calculator.
    BtnEnviar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnEnviar, BtnCancelar}) {
        // With the focus on one of these buttons, Space would press it instead of reaching
        // keyPressEvent as the sign key.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    // Rejecting the dialog hides it and leaves m_estado alone, so the calculation is still there
    // when the window is shown again.
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    OpcCopiar = new QAction(QStringLiteral("&Copiar"), this);
    OpcCopiar->setObjectName(QStringLiteral("OpcCopiar"));
    Pegar1 = new QAction(QStringLiteral("&Pegar"), this);
    Pegar1->setObjectName(QStringLiteral("Pegar1"));
    PopupMenu->addAction(OpcCopiar);
    PopupMenu->addAction(Pegar1);
    connect(OpcCopiar, &QAction::triggered, this, &TFmCalculadora::Copiar);
    connect(Pegar1, &QAction::triggered, this, &TFmCalculadora::Pegar);

    // ---- Layout.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    raiz->setSpacing(6);
    raiz->addWidget(PnlDisplay);
    auto* paneles = new QHBoxLayout;
    paneles->setSpacing(3);
    paneles->addWidget(PnlOperando1, 1);
    paneles->addWidget(PnlOperacion);
    paneles->addWidget(PnlOperando2, 1);
    paneles->addWidget(PnlOperacionNueva);
    paneles->addSpacing(6);
    paneles->addWidget(PnlMemoria);
    paneles->addWidget(PnlConstante);
    raiz->addLayout(paneles);
    auto* teclado = new QGridLayout;
    teclado->setSpacing(3);
    // The place in this table is the place in the grid: seven columns, with the fifth row holding
    // five keys and the sixth holding four. A key added to either short row would collide with the
    // wide keys placed after the loop.
    const std::vector<std::vector<QPushButton*>> filas = {
        {BtnMC, BtnMR, BtnMS, BtnMSumar, BtnMRestar, BtnMMultiplicar, BtnMDividir},
        {BtnKC, BtnKR, BtnKS, BtnKSumar, BtnKRestar, BtnKMultiplicar, BtnKDividir},
        {BtnNum[7], BtnNum[8], BtnNum[9], BtnDividir, BtnRetroceso, BtnBorrar, BtnBorrarTodo},
        {BtnNum[4], BtnNum[5], BtnNum[6], BtnMultiplicar, BtnPorcentaje, BtnInverso, BtnRaizCuadrada},
        {BtnNum[1], BtnNum[2], BtnNum[3], BtnRestar, BtnConvMonedaPropia},
        {BtnNum[0], BtnPunto, BtnSigno, BtnSumar},
    };
    for (int f = 0; f < int(filas.size()); ++f)
        for (int c = 0; c < int(filas[size_t(f)].size()); ++c) teclado->addWidget(filas[size_t(f)][size_t(c)], f, c);
    // The last keys of the two short rows take the rest of their row.
    teclado->addWidget(BtnConvMonedaDivisa, 4, 5, 1, 2);
    // Column 4 plus a span of 3 fills columns 4 to 6, just as column 5 with a span of 2 does in
    // the row above.
    teclado->addWidget(BtnIgual, 5, 4, 1, 3);
    raiz->addLayout(teclado);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnEnviar);
    botones->addWidget(BtnCancelar);
    raiz->addLayout(botones);
    // The memory and constant keys look apart from the number keys.
    for (QPushButton* b : {BtnMS, BtnMR, BtnMC, BtnMSumar, BtnMRestar, BtnMMultiplicar, BtnMDividir, BtnKS, BtnKR, BtnKC,
                           BtnKSumar, BtnKRestar, BtnKMultiplicar, BtnKDividir}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
        b->setPalette(p);
    }
    for (QPushButton* b : {BtnBorrar, BtnBorrarTodo, BtnRetroceso}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, QColor(0xA0, 0x00, 0x00));
        b->setPalette(p);
    }

    // The state calls this when an error has cleared it, before it shows the message. Without it
    // the old numbers would stay on the panels behind the message, as the refresh in Tecla runs
    // only after the action returns.
    m_estado.Al_Reiniciar = [this]() { Mostrar_Estado(); };
    Preparar_Monedas();
    Mostrar_Estado();
    Preparar_Formulario();
    // The layout now dictates the window's size from its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Sets the faces and tooltips of the two conversion keys. A key shows its currency's symbol when
// there is one and the drawn coin otherwise; with no currency data at all both show coins and
// general names in the tooltips.
void TFmCalculadora::Preparar_Monedas() {
    const trInfoCalculadora& i = Info_Calculadora;
    const bool con_monedas = !i.Moneda_Local.isEmpty() || !i.Moneda_Extranjera.isEmpty() ||
                             !i.Simbolo_Local.isEmpty() || !i.Simbolo_Extranjero.isEmpty();
    BtnConvMonedaPropia->setText(con_monedas ? i.Simbolo_Local : QString());
    BtnConvMonedaDivisa->setText(con_monedas ? i.Simbolo_Extranjero : QString());
    // The empty icon matters as much as the coin: this runs again at each show, and a coin left
    // from an earlier run would otherwise stand beside a symbol configured since.
    BtnConvMonedaPropia->setIcon(con_monedas && !i.Simbolo_Local.isEmpty() ? QIcon() : Icono_Moneda(false));
    BtnConvMonedaDivisa->setIcon(con_monedas && !i.Simbolo_Extranjero.isEmpty() ? QIcon() : Icono_Moneda(true));
    const QString local = con_monedas ? i.Moneda_Local : QStringLiteral("local currency");
    const QString divisa = con_monedas ? i.Moneda_Extranjera : QStringLiteral("foreign currency");
    BtnConvMonedaPropia->setToolTip(QStringLiteral("Convert to %1").arg(local));
    BtnConvMonedaDivisa->setToolTip(QStringLiteral("Convert to %1").arg(divisa));
}

// Copies one way, from state to panels, and can be called at any time because it changes nothing
// in the state.
void TFmCalculadora::Mostrar_Estado() {
    const tEstadoCalculadora& e = m_estado;
    PnlDisplay->setText(e.Display);
    PnlOperando1->setText(e.Operando1);
    PnlOperando2->setText(e.Operando2);
    PnlOperacion->setText(e.Operacion);
    PnlOperacionNueva->setText(e.OperacionNueva);
    PnlMemoria->setText(e.Memoria);
    PnlConstante->setText(e.Constante);
    Poner_Hint(PnlMemoria, e.Hint_Memoria);
    Poner_Hint(PnlConstante, e.Hint_Constante);
}

// Starts over: memory, constant, operands and any pending operation go with the old state.
void TFmCalculadora::Usar_Separador(QChar Separador) {
    m_estado = tEstadoCalculadora(Separador);
    // The callback belonged to the state just replaced, so it has to be set again or errors would
    // no longer clear the panels.
    m_estado.Al_Reiniciar = [this]() { Mostrar_Estado(); };
    BtnPunto->setText(QString(m_estado.Separador()));
    Mostrar_Estado();
}

void TFmCalculadora::SetValor(double Valor) {
    m_estado.SetValor(Valor);
    Mostrar_Estado();
}

void TFmCalculadora::FormShow() {
    BtnEnviar->setToolTip(QString());
    BtnCancelar->setToolTip(QString());
    // The currency settings may have changed while the window was hidden.
    Preparar_Monedas();
    if (!Mostrado_Una_Vez()) Ajustar_Formulario_Monitor(this, 0);
}

// Copies the number as displayed, with the calculator's separator and at most 15 significant
// digits for a computed result. With an empty display the clipboard keeps what it had.
void TFmCalculadora::Copiar() {
    if (!m_estado.Display.isEmpty()) QGuiApplication::clipboard()->setText(m_estado.Display);
}

void TFmCalculadora::Pegar() {
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    if (!d || !d->hasText()) return;
    // Text that does not read as a number is ignored without a message, leaving state and panels
    // as they were.
    if (m_estado.Pegar(d->text())) Mostrar_Estado();
}

void TFmCalculadora::contextMenuEvent(QContextMenuEvent* E) {
    // Only Copy depends on the display; Paste stays enabled because Pegar checks the clipboard
    // itself.
    OpcCopiar->setEnabled(!m_estado.Display.isEmpty());
    PopupMenu->popup(E->globalPos());
}

// Maps typed keys to the same state calls the keypad uses. Cases that break out of the switch end
// in the accept and refresh at the bottom; Escape and Enter return early.
void TFmCalculadora::keyPressEvent(QKeyEvent* E) {
    tEstadoCalculadora& e = m_estado;
    switch (E->key()) {
        case Qt::Key_Escape:
            // Escape goes to the base dialog, which is where a dialog's closing by keyboard is
            // handled.
            tFormBaseDialogo::keyPressEvent(E);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Equals on the release, so a held key does not repeat it; the press must not reach
            // the dialog's default-button handling.
            E->accept();
            return;
        case Qt::Key_Backspace:
            e.Retroceso();
            break;
        case Qt::Key_Space:
            e.Signo();
            break;
        default: {
            const QString t = E->text();
            // Keys that produce no text, or more than one character, give a null character, which
            // matches none of the tests below.
            const QChar c = t.size() == 1 ? t.at(0) : QChar();
            // Unicode knows many digits beyond 0 to 9; the limit of 128 keeps those out of the
            // display, whose text is later read back as a number.
            if (c.isDigit() && c.unicode() < 128)
                e.Entrada(QString(c));
            else if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == e.Separador())
                e.Entrada(QStringLiteral("."));
            else if (c == QLatin1Char('+'))
                e.Operador(tEstadoCalculadora::opSumar);
            else if (c == QLatin1Char('-'))
                e.Operador(tEstadoCalculadora::opRestar);
            else if (c == QLatin1Char('*'))
                e.Operador(tEstadoCalculadora::opMultiplicar);
            else if (c == QLatin1Char('/'))
                e.Operador(tEstadoCalculadora::opDividir);
            else if (c == QLatin1Char('%'))
                e.Operador(tEstadoCalculadora::opPorcentaje);
            else if (c == QLatin1Char('='))
                e.Igual();
            // Every other key is swallowed.
            break;
        }
    }
    E->accept();
    Mostrar_Estado();
}

void TFmCalculadora::keyReleaseEvent(QKeyEvent* E) {
    // A held key also sends release events marked as auto-repeat. Skipping them leaves one
    // calculation for each real release.
    if ((E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) && !E->isAutoRepeat()) {
        m_estado.Igual();
        Mostrar_Estado();
        E->accept();
        return;
    }
    tFormBaseDialogo::keyReleaseEvent(E);
}
