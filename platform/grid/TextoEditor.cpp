// Texts of values under editor properties.
#include "platform/grid/TextoEditor.h"

#include "platform/db/Dataset.h"
#include "platform/grid/ColumnaGrid.h"

#include <QLocale>

// Turns a value into display text in two stages: the editor properties, if given, decide first,
// and whatever they leave open is formatted by the type stored in the value. This overload builds
// the default locale and hands over to the other one, which does the work.
QString Texto_Editor(const tPropiedadesEditor* p, const QVariant& V) { return Texto_Editor(p, V, QLocale()); }

QString Texto_Editor(const tPropiedadesEditor* p, const QVariant& V, const QLocale& l) {
    if (p) {
        switch (p->Tipo) {
            case tTipoEditor::Booleano:
                if (V.isNull()) return QString();
                return V.toBool() ? p->DisplayChecked : p->DisplayUnchecked;
            case tTipoEditor::ImagenLookup: {
                // A value without an item in the image list gives empty text, as does a list with
                // descriptions turned off.
                const tItemImagen* it = p->Item(V);
                return it && p->ShowDescriptions ? it->Description : QString();
            }
            case tTipoEditor::Moneda:
                if (V.isNull()) return QString();
                return l.toCurrencyString(V.toDouble(), p->CurrencySymbol.isEmpty() ? l.currencySymbol() : p->CurrencySymbol,
                                          p->Decimals);
            case tTipoEditor::Lookup:
                // The list must be open to be searched; a closed or absent one gives empty text.
                if (V.isNull() || !p->ListSource || !p->ListSource->Active()) return QString();
                return p->ListSource->Lookup(p->KeyFieldNames, V, p->ListFieldNames).toString();
            case tTipoEditor::Imagen: return QString();
            case tTipoEditor::MemoBoton: return V.toString().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
            case tTipoEditor::Memo: {
                const QStringList lineas = V.toString().split(QLatin1Char('\n'));
                // At least one line is kept, even with MemoLines at 0. With MemoLines 2,
                // "a\r\nb\r\nc" becomes "a\nb".
                return lineas.mid(0, std::max(1, p->MemoLines)).join(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            }
            // These two add nothing of their own and go on to the formatting by type below.
            case tTipoEditor::Texto:
            case tTipoEditor::Mascara: break;
        }
    }
    switch (V.metaType().id()) {
        case QMetaType::Double:
        // Up to 15 significant digits without trailing zeros: 2.50 shows as 2.5, and 0.1 + 0.2 as
        // 0.3.
        case QMetaType::Float: return l.toString(V.toDouble(), 'g', 15);
        case QMetaType::QDate: return l.toString(V.toDate(), QLocale::ShortFormat);
        case QMetaType::QDateTime: return l.toString(V.toDateTime(), QLocale::ShortFormat);
        case QMetaType::QTime: return l.toString(V.toTime(), QLocale::ShortFormat);
        case QMetaType::Bool: return QString();
        case QMetaType::QByteArray: return QString();
        default: return V.toString();
    }
}
