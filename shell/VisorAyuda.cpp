// The help viewer.
#include "shell/VisorAyuda.h"

#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Shows the HTML pages of the help folder in one viewer window shared by the whole program. A
// topic number becomes a page name, with the contents page as the substitute, and Abrir then
// creates or reuses the window and loads the page. Once Instalar_Tecla_Ayuda has run, F1 follows
// the same path, with the topic taken from the menu entry or control in use. The pointer clears
// itself when the viewer is destroyed with its owner, and the next request builds a new one.
QPointer<TFormVisorAyuda> g_visor;

// An empty result means the page is not there; the callers rely on it to choose a substitute page
// or the notice. A folder with the page's name does not count.
QString Pagina(const QString& Nombre) {
    const QString r = Componer_Ruta(Carpeta_Ayuda(), Nombre);
    return QFileInfo(r).isFile() ? r : QString();
}

void Avisar_Sin_Ayuda() {
    Avisar(QString(),
           QStringLiteral("The help pages of the program are not installed.\r\rThe program looks for them in the "
                          "folder:\r%1")
               .arg(QDir::toNativeSeparators(Carpeta_Ayuda())),
           taInformacion);
}

bool Abrir(const QString& Fichero, QWidget* Padre) {
    if (Fichero.isEmpty()) {
        Avisar_Sin_Ayuda();
        return false;
    }
    // Asked from a modal dialog, the viewer goes over that dialog: under the main window it
    // would be blocked until the dialog closed.
    QWidget* duenio = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : Padre;
    // A viewer kept from an earlier request moves to the new owner. Its window flags are passed
    // along because setParent without them would make it an embedded child; setParent also hides
    // it, so show must come afterwards.
    if (!g_visor) g_visor = new TFormVisorAyuda(duenio);
    else if (g_visor->parentWidget() != duenio) g_visor->setParent(duenio, g_visor->windowFlags());
    g_visor->Mostrar_Pagina(Fichero);
    g_visor->show();
    g_visor->raise();
    g_visor->activateWindow();
    return true;
}
}  // namespace

QString Carpeta_Ayuda() {
    // "Help"; a program folder laid out by an earlier version may keep its pages in "Ayuda".
    const QString ayuda = Componer_Ruta(Carpeta_Programa(), QStringLiteral("Help"));
    const QString anterior = Componer_Ruta(Carpeta_Programa(), QStringLiteral("Ayuda"));
    // The second folder counts only when the first does not exist, so even an empty "Help" wins.
    // With neither present the answer is "Help", which is the folder the notice then names.
    return !QFileInfo::exists(ayuda) && QFileInfo::exists(anterior) ? anterior : ayuda;
}

// Topic 120 looks for "120.html", then "index.html"; the result is empty when neither is there.
QString Pagina_Ayuda(int Contexto) {
    const QString propia = Pagina(QString::number(Contexto) + QStringLiteral(".html"));
    return propia.isEmpty() ? Pagina(QStringLiteral("index.html")) : propia;
}

bool Mostrar_Contenido_Ayuda(QWidget* Padre) { return Abrir(Pagina(QStringLiteral("index.html")), Padre); }

bool Mostrar_Indice_Ayuda(QWidget* Padre) {
    const QString indice = Pagina(QStringLiteral("indice.html"));
    return Abrir(indice.isEmpty() ? Pagina(QStringLiteral("index.html")) : indice, Padre);
}

bool Mostrar_Ayuda(int Contexto, QWidget* Padre) {
    if (Contexto == 0) return false;
    const QString propia = Pagina(QString::number(Contexto) + QStringLiteral(".html"));
    // Without a contents page this warning is skipped, and Abrir gives the notice about missing
    // pages instead, so the user sees one message and not two.
    if (propia.isEmpty() && !Pagina(QStringLiteral("index.html")).isEmpty()) {
        // The pages are there but not this topic's: say which one, then show the contents.
        Avisar(QString(),
               QStringLiteral("The help topic %1 is not among the installed help pages.\r\rThe contents of the help "
                              "are shown instead.")
                   .arg(Contexto),
               taAdvertencia);
    }
    return Abrir(Pagina_Ayuda(Contexto), Padre);
}

int Contexto_Ayuda_Actual(QWidget* Ventana) {
    // An open menu is asked first, since its highlighted entry is what the user is pointing at
    // while the focus may still be on a control behind it.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        if (QAction* a = menu->activeAction()) {
            const int n = a->property("tevoContextoAyuda").toInt();
            if (n > 0) return n;
        }
    QWidget* w = QApplication::focusWidget();
    // A focused control in another window says nothing about Ventana, so the search then starts at
    // the window itself.
    if (!w || (Ventana && w->window() != Ventana->window())) w = Ventana ? Ventana : QApplication::activeWindow();
    // The nearest number wins: a control's own property, then its form's, then those of its
    // parents. The climb passes from a dialog to its owner, so a dialog without a topic takes the
    // owner's. A property that is not set reads as 0 and the search goes on.
    for (; w; w = w->parentWidget()) {
        const int n = w->property("tevoContextoAyuda").toInt();
        if (n > 0) return n;
        if (tFormBase* f = Form_Base(w); f && f->iContextoAyuda > 0) return f->iContextoAyuda;
    }
    return 0;
}

namespace {
class tTeclaAyuda : public QObject {
   public:
    tTeclaAyuda(QWidget* Principal) : QObject(Principal), m_principal(Principal) {}
    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        if (Evento->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(Evento);
        // Only plain F1 counts, so combinations with it stay free for other uses, and holding the
        // key down does not ask for help repeatedly.
        if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier || k->isAutoRepeat()) return false;
        auto* w = qobject_cast<QWidget*>(Objeto);
        // An application filter sees the key at each receiver, including the QWindow that gets it
        // before any widget. It is handled only at a window, inside a menu or at the focused
        // control.
        if (!w || !w->isWindow() && !qobject_cast<QMenu*>(w->window()) && w != QApplication::focusWidget()) return false;
        const int contexto = Contexto_Ayuda_Actual(w->window());
        if (contexto <= 0) return false;
        // The topic has to be read before this, as closing the menu loses its highlighted entry.
        // The menu must go because an open popup holds the keyboard and mouse.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
        Mostrar_Ayuda(contexto, m_principal);
        return true;
    }

   private:
    QPointer<QWidget> m_principal;
};
}  // namespace

void Instalar_Tecla_Ayuda(QWidget* Principal) {
    // The child's name marks a window that already has its filter, so repeated calls add nothing.
    // As a child of the window, the filter goes away with it.
    if (!Principal || Principal->findChild<QObject*>(QStringLiteral("tevoTeclaAyuda"), Qt::FindDirectChildrenOnly)) return;
    auto* f = new tTeclaAyuda(Principal);
    f->setObjectName(QStringLiteral("tevoTeclaAyuda"));
    qApp->installEventFilter(f);
}

TFormVisorAyuda::TFormVisorAyuda(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormVisorAyuda"));
    setWindowTitle(QStringLiteral("Ayuda"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    // Not modal, so the user can keep working in the program with the help in view.
    setModal(false);
    resize(760, 560);
    Visor = new QTextBrowser(this);
    Visor->setObjectName(QStringLiteral("Visor"));
    // The pages are ours; a web address in them opens in the desktop's browser.
    Visor->setOpenExternalLinks(true);
    const auto boton = [this](const char* Nombre, const char* Texto) {
        auto* b = new QPushButton(QString::fromUtf8(Texto), this);
        b->setObjectName(QString::fromLatin1(Nombre));
        // Buttons in a dialog are automatic defaults, and Enter would press one of them while the
        // user reads.
        b->setAutoDefault(false);
        return b;
    };
    BtnContenido = boton("BtnContenido", "&Contenido");
    BtnIndice = boton("BtnIndice", "Í&ndice");
    BtnAtras = boton("BtnAtras", "&Atrás");
    BtnAdelante = boton("BtnAdelante", "A&delante");
    BtnCerrar = boton("BtnCerrar", "&Cerrar");
    // There is no history yet; from here on the browser's signals switch both buttons.
    BtnAtras->setEnabled(false);
    BtnAdelante->setEnabled(false);
    connect(Visor, &QTextBrowser::backwardAvailable, BtnAtras, &QPushButton::setEnabled);
    connect(Visor, &QTextBrowser::forwardAvailable, BtnAdelante, &QPushButton::setEnabled);
    connect(BtnAtras, &QPushButton::clicked, Visor, &QTextBrowser::backward);
    connect(BtnAdelante, &QPushButton::clicked, Visor, &QTextBrowser::forward);
    connect(BtnContenido, &QPushButton::clicked, this, [this]() { Mostrar_Pagina(Pagina(QStringLiteral("index.html"))); });
    connect(BtnIndice, &QPushButton::clicked, this, [this]() {
        const QString indice = Pagina(QStringLiteral("indice.html"));
        Mostrar_Pagina(indice.isEmpty() ? Pagina(QStringLiteral("index.html")) : indice);
    });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BtnContenido, BtnIndice, BtnAtras, BtnAdelante}) botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BtnCerrar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(botones);
    raiz->addWidget(Visor, 1);
    Preparar_Formulario();
}

// An empty path keeps the current page, so the contents and index buttons do nothing when their
// page is missing. The search path is set before the source because pictures and relative names
// are looked up while the page loads.
void TFormVisorAyuda::Mostrar_Pagina(const QString& Fichero) {
    if (Fichero.isEmpty()) return;
    Visor->setSearchPaths({Carpeta_Ayuda()});
    Visor->setSource(QUrl::fromLocalFile(Fichero));
}
