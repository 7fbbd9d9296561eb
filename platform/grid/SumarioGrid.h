// Summaries of a grid view: items of a kind (count, sum, minimum, maximum, average) over a
// column's field, shown in the footer, the group footers or the group rows. Outside grid mode
// the data controller computes them; in grid mode the shell gives the footer values (from SQL)
// in the view's after-summary handler.
#pragma once
#include <QObject>
#include <QVariant>
#include <vector>

enum class tTipoSumario { skNone, skSum, skMin, skMax, skCount, skAverage };
enum class tPosicionSumario { spFooter, spGroupFooter, spGroupRow };

class tItemSumario {
   public:
    QString FieldName;  // the column's field
    tTipoSumario Kind = tTipoSumario::skNone;
    tPosicionSumario Position = tPosicionSumario::spFooter;
    // Format of the value text; "%1" stands for the value. Empty: the kind's usual text.
    QString Format;
    // The value shown (footer items); set by the controller, or by the shell in grid mode.
    QVariant Value;
    // The text of a value under this item's format.
    QString Texto(const QVariant& V) const;
};

class tSumarioVista : public QObject {
    Q_OBJECT
   public:
    explicit tSumarioVista(QObject* Padre = nullptr) : QObject(Padre) { setObjectName(QStringLiteral("DataController.Summary")); }
    std::vector<tItemSumario> FooterSummaryItems;
    std::vector<tItemSumario> DefaultGroupSummaryItems;
    // Summaries leave out null values (counts count only non-null values).
    bool IgnoreNullValues = false;
    tItemSumario& Anadir_Pie(const QString& Campo, tTipoSumario Tipo) {
        FooterSummaryItems.push_back({Campo, Tipo, tPosicionSumario::spFooter, {}, {}});
        return FooterSummaryItems.back();
    }
    tItemSumario& Anadir_Grupo(const QString& Campo, tTipoSumario Tipo, tPosicionSumario Pos) {
        DefaultGroupSummaryItems.push_back({Campo, Tipo, Pos, {}, {}});
        return DefaultGroupSummaryItems.back();
    }
    // The footer items changed value or number: the footer repaints.
    void Changed() { Q_EMIT Cambiado(); }

   Q_SIGNALS:
    void Cambiado();
};
