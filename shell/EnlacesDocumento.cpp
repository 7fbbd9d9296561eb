// Following the hyperlinks of a rich-text document.
#include "shell/EnlacesDocumento.h"

#include "platform/richtext/ObjetosRtf.h"
#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

// Sorts a link into bookmark, web address or anything else, and acts on the result.
// Seguir_Enlace_Documento takes the bookmark name out of the link, has Hay_Marcador_Documento look
// for it, and passes that finding here with the link as written. A bookmark wins over any reading
// as an address. A web address needs a host and a mailto link an address after the colon, so a
// bare "mailto:" is Otro and leads to the question.
tClaseEnlace Clase_Enlace(const QString& Enlace, bool Hay_Marcador) {
    if (Hay_Marcador) return tClaseEnlace::Marcador;
    const QUrl url(Enlace.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (url.isValid() && ((esquema == QLatin1String("http") || esquema == QLatin1String("https")) && !url.host().isEmpty()))
        return tClaseEnlace::Web;
    if (url.isValid() && esquema == QLatin1String("mailto") && !url.path().isEmpty()) return tClaseEnlace::Web;
    return tClaseEnlace::Otro;
}

namespace {
QString Nombre_Marcador(const QString& Enlace) {
    // "#cap1" gives "cap1" and "cap1" stays as it is; a lone "#" gives an empty name, which
    // matches no bookmark.
    return Enlace.startsWith(QLatin1Char('#')) ? Enlace.mid(1) : Enlace;
}
}  // namespace

bool Hay_Marcador_Documento(const QTextEdit* Control, const QString& Nombre) {
    if (!Control || Nombre.isEmpty()) return false;
    // Two sources of names: the bookmarks Buscar_Marcador_Rtf finds, then the anchor names in the
    // character formats of the text fragments.
    if (Buscar_Marcador_Rtf(Control->document(), Nombre)) return true;
    for (QTextBlock b = Control->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(Nombre)) return true;
    return false;
}

void Seguir_Enlace_Documento(QTextEdit* Control, const QString& Enlace) {
    if (!Control || Enlace.isEmpty()) return;
    const QString marcador = Nombre_Marcador(Enlace);
    switch (Clase_Enlace(Enlace, Hay_Marcador_Documento(Control, marcador))) {
        case tClaseEnlace::Marcador: {
            // The cursor goes to the bookmark, and the control brings it into sight.
            tMarcadorRtf m;
            if (Buscar_Marcador_Rtf(Control->document(), marcador, &m)) {
                QTextCursor c(Control->document());
                c.setPosition(m.Inicio);
                Control->setTextCursor(c);
                Control->ensureCursorVisible();
            } else {
                // The name was found only among the anchor names, so there is no position to set:
                // the view scrolls and the cursor stays where it was.
                Control->scrollToAnchor(marcador);
            }
            return;
        }
        case tClaseEnlace::Web: Abrir_Documento(Enlace, QString(), QString(), 1); return;
        case tClaseEnlace::Otro:
            // A link may name anything on the machine: it is opened only as a document, and
            // only when the user says so.
            if (Confirmar(QString(),
                          QStringLiteral("The link is not a web or e-mail address:\r%1\r\rDo you want to open it "
                                         "anyway? Programs are never run from a document.")
                              .arg(Enlace),
                          true, taAdvertencia, tbSiNo) &&
                !Abrir_Documento(Enlace, QString(), QString(), 1))
                Avisar(QString(), QStringLiteral("The link cannot be opened:\r%1").arg(Enlace), taAdvertencia);
            return;
    }
}
