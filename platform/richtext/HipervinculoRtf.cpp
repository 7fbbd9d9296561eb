#include "platform/richtext/HipervinculoRtf.h"

#include <QInputDialog>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

namespace {
// How a link shows: underlined, dark blue; no address gives the text back its own colour.
void Aplicar_Enlace(QTextCursor& Cursor, const QString& Enlace, const QBrush& Texto) {
    QTextCharFormat f;
    f.setAnchor(!Enlace.isEmpty());
    f.setAnchorHref(Enlace);
    f.setFontUnderline(!Enlace.isEmpty());
    f.setForeground(Enlace.isEmpty() ? Texto : QBrush(Qt::darkBlue));
    Cursor.mergeCharFormat(f);
}

bool Es_Apertura(QChar c) {
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{') || c == QLatin1Char('<') ||
           c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Marks that end a sentence or close a bracket: after an address they are the text's, not the
// address's (a closing bracket stays when the address opened it, as in a wiki page's name).
bool Es_Cierre(QChar c, const QString& Previo) {
    static const QString cierres = QStringLiteral(".,;:!?'\">");
    if (cierres.contains(c)) return true;
    if (c == QLatin1Char(')')) return Previo.count(QLatin1Char('(')) < Previo.count(QLatin1Char(')')) + 1;
    if (c == QLatin1Char(']')) return Previo.count(QLatin1Char('[')) < Previo.count(QLatin1Char(']')) + 1;
    if (c == QLatin1Char('}')) return Previo.count(QLatin1Char('{')) < Previo.count(QLatin1Char('}')) + 1;
    return false;
}
}  // namespace

void Editar_Hipervinculo_Rtf(QWidget* Padre, QTextEdit* Control) {
    if (!Control || Control->isReadOnly()) return;
    QTextCursor c = Control->textCursor();
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    bool ok = false;
    const QString enlace = QInputDialog::getText(Padre, QStringLiteral("Edit Hyperlink"), QStringLiteral("Address:"),
                                                 QLineEdit::Normal, c.charFormat().anchorHref(), &ok);
    if (!ok) return;
    Aplicar_Enlace(c, enlace, Control->palette().text());
}

QString Enlace_De_Palabra_Rtf(const QString& Palabra, int* Inicio, int* Longitud) {
    int a = 0, b = int(Palabra.size());
    while (a < b && Es_Apertura(Palabra.at(a))) ++a;
    while (b > a && Es_Cierre(Palabra.at(b - 1), Palabra.mid(a, b - 1 - a))) --b;
    const QString t = Palabra.mid(a, b - a);
    if (Inicio) *Inicio = a;
    if (Longitud) *Longitud = int(t.size());
    if (t.isEmpty()) return QString();
    // A host of labels of letters, digits and hyphens with at least one dot, as a person types it
    // (after "www." too: "www.example" is no address yet).
    static const QString host = QStringLiteral("[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+");
    static const QRegularExpression web(QStringLiteral("^(?:(https?)://|(www\\.))(") + host +
                                            QStringLiteral(")(?::\\d{1,5})?(?:[/?#][^\\s]*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression correo(QStringLiteral("^(mailto:)?[A-Za-z0-9._%+-]+@") + host + QStringLiteral("$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString destino;
    if (const QRegularExpressionMatch m = web.match(t); m.hasMatch()) {
        destino = m.capturedView(1).isEmpty() ? QStringLiteral("http://") + t : t;
    } else if (const QRegularExpressionMatch c = correo.match(t); c.hasMatch()) {
        destino = c.capturedView(1).isEmpty() ? QStringLiteral("mailto:") + t : t;
    } else {
        return QString();
    }
    // What the desktop is handed must read back as the same kind of address.
    const QUrl url(destino, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid()) return QString();
    if ((esquema == QLatin1String("http") || esquema == QLatin1String("https")) && !url.host().isEmpty()) return destino;
    if (esquema == QLatin1String("mailto") && !url.path().isEmpty()) return destino;
    return QString();
}

bool Termina_Enlace_Rtf(QChar Caracter) {
    // A dot, a colon, a slash or a question mark go on inside an address: they never end one.
    static const QString signos = QStringLiteral(",;!)]}>\"'");
    return Caracter.isSpace() || Caracter == QChar::ParagraphSeparator || Caracter == QChar::LineSeparator ||
           signos.contains(Caracter);
}

bool Detectar_Enlace_Rtf(QTextDocument* Documento, int Fin) {
    QTextDocument* d = Documento;
    if (!d || Fin <= 0) return false;
    const QTextBlock bloque = d->findBlock(Fin - 1);
    if (!bloque.isValid()) return false;
    const QString texto = bloque.text();
    const int fin = Fin - bloque.position();
    if (fin <= 0 || fin > texto.size()) return false;
    int inicio = fin;
    // The word: back to the blank before it (objects such as pictures end it too).
    while (inicio > 0 && !texto.at(inicio - 1).isSpace() && texto.at(inicio - 1) != QChar::ObjectReplacementCharacter)
        --inicio;
    int a = 0, n = 0;
    const QString palabra = texto.mid(inicio, fin - inicio);
    // A closing bracket that the address itself opened goes on inside it: not its end yet.
    if (fin < texto.size() && !texto.at(fin).isSpace()) {
        Enlace_De_Palabra_Rtf(palabra + texto.at(fin), &a, &n);
        if (a + n > palabra.size()) return false;
    }
    const QString enlace = Enlace_De_Palabra_Rtf(palabra, &a, &n);
    if (enlace.isEmpty()) return false;
    const int desde = bloque.position() + inicio + a;
    // A word that is a link already, or part of one, is left as it is.
    for (int p = desde; p < desde + n; ++p) {
        QTextCursor c(d);
        c.setPosition(p);
        c.setPosition(p + 1, QTextCursor::KeepAnchor);
        if (c.charFormat().isAnchor()) return false;
    }
    QTextCursor c(d);
    c.setPosition(desde);
    c.setPosition(desde + n, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    Aplicar_Enlace(c, enlace, QBrush());
    c.endEditBlock();
    return true;
}
