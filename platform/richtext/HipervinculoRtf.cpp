#include "platform/richtext/HipervinculoRtf.h"

#include <QInputDialog>
#include <QTextCursor>
#include <QTextEdit>

void Editar_Hipervinculo_Rtf(QWidget* Padre, QTextEdit* Control) {
    if (!Control || Control->isReadOnly()) return;
    QTextCursor c = Control->textCursor();
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    bool ok = false;
    const QString enlace = QInputDialog::getText(Padre, QStringLiteral("Edit Hyperlink"), QStringLiteral("Address:"),
                                                 QLineEdit::Normal, c.charFormat().anchorHref(), &ok);
    if (!ok) return;
    QTextCharFormat f;
    f.setAnchor(!enlace.isEmpty());
    f.setAnchorHref(enlace);
    f.setFontUnderline(!enlace.isEmpty());
    f.setForeground(enlace.isEmpty() ? Control->palette().text() : QBrush(Qt::darkBlue));
    c.mergeCharFormat(f);
}
