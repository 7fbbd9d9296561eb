// The administration program's about box.
#include "servertool/AcercaDeAdmin.h"

#include "servertool/ComunAdmin.h"

#include <QFrame>
#include <QLabel>
#include <QTextEdit>

namespace Admin {

// Adapts the inherited about box to the administration program. The constructor lays its own name
// label over the subtitle's place, hides three inherited labels and adds a read-only version text;
// FormShow sets the title and centres the links on showing, and Mostrar_About_Admin runs the box
// modally.
TAboutBox::TAboutBox(QWidget* Padre) : TFormAcercade(Padre) {
    setObjectName(QStringLiteral("AboutBox"));
    // This program's own banner, not the collection manager's.
    ImgLogoEng->setPixmap(Logo_Programa(ImgLogoEng->width(), ImgLogoEng->height(), Nombre_Corto_Programa()));
    ProductLabel = new QLabel(Nombre_Largo_Programa(), PanelInfo);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    ProductLabel->setGeometry(LblSubtitulo->geometry());
    ProductLabel->setAlignment(Qt::AlignCenter);
    QFont f = ProductLabel->font();
    f.setBold(true);
    f.setPointSize(10);
    ProductLabel->setFont(f);
    QPalette p = ProductLabel->palette();
    // QLabel draws its text with the WindowText role; this makes it dark red.
    p.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    ProductLabel->setPalette(p);
    LblSubtitulo->hide();
    LblVersionFg->hide();
    LblFechaFg->hide();
    VersionMemo = new QTextEdit(PanelInfo);
    VersionMemo->setObjectName(QStringLiteral("VersionMemo"));
    VersionMemo->setGeometry(68, 176, 310, 56);
    VersionMemo->setReadOnly(true);
    VersionMemo->setFocusPolicy(Qt::NoFocus);
    VersionMemo->setFrameStyle(QFrame::NoFrame);
    VersionMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VersionMemo->setPlainText(QStringLiteral("%1\nVersion %2\n%3")
                                  .arg(Nombre_Largo_Programa(), Version_Programa(), Fecha_Version()));
    // setAlignment acts on the paragraphs selected, so all three lines are selected first; moving
    // the cursor to the start then drops the selection.
    VersionMemo->selectAll();
    VersionMemo->setAlignment(Qt::AlignCenter);
    VersionMemo->moveCursor(QTextCursor::Start);
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QObject* o : {static_cast<QObject*>(ProductLabel), static_cast<QObject*>(VersionMemo)}) Marcar_Texto_Programa(o);
}

void TAboutBox::FormShow() {
    TFormAcercade::FormShow();
    setWindowTitle(QStringLiteral("About %1").arg(Nombre_Corto_Programa()));
    // The links centred in the panel.
    for (QLabel* l : {Lblweb, LblEmail}) {
        // The width must be final before centring: in a panel 400 wide, a label of 120 goes to x =
        // 140.
        l->adjustSize();
        l->move((PanelInfo->contentsRect().width() - l->width()) / 2, l->y());
    }
}

void Mostrar_About_Admin(QWidget* Padre) {
    TAboutBox caja(Padre);
    caja.exec();
}

}  // namespace Admin
