// A style of a grid view (text colour, background colour, font), and the set of styles a view
// paints with. A content-style handler may give one cell its own style; styles are QObjects so
// that a style made for such a handler is owned by a form and reused.
#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <optional>
#include <vector>

class tEstiloGrid : public QObject {
    Q_OBJECT
   public:
    explicit tEstiloGrid(QObject* Padre = nullptr) : QObject(Padre) {}
    // Invalid colours and an absent font mean "not set": the view's own look shows through.
    QColor TextColor;
    QColor Color;
    std::optional<QFont> Font;
    void Assign(const tEstiloGrid& Otro) {
        TextColor = Otro.TextColor;
        Color = Otro.Color;
        Font = Otro.Font;
    }
};

// The styles of a view by the part they paint; each may stay empty.
class tEstilosVista : public QObject {
    Q_OBJECT
   public:
    explicit tEstilosVista(QObject* Padre = nullptr) : QObject(Padre) {
        setObjectName(QStringLiteral("Styles"));
        for (tEstiloGrid* e : {&Content, &Header, &Footer, &Group, &Preview, &Selection, &Inactive, &Indicator})
            e->setParent(this);
        Content.setObjectName(QStringLiteral("Content"));
        Header.setObjectName(QStringLiteral("Header"));
        Footer.setObjectName(QStringLiteral("Footer"));
        Group.setObjectName(QStringLiteral("Group"));
        Preview.setObjectName(QStringLiteral("Preview"));
        Selection.setObjectName(QStringLiteral("Selection"));
        Inactive.setObjectName(QStringLiteral("Inactive"));
        Indicator.setObjectName(QStringLiteral("Indicator"));
    }
    ~tEstilosVista() override {
        // The members are children by address only: take them out before QObject deletes children.
        for (tEstiloGrid* e : {&Content, &Header, &Footer, &Group, &Preview, &Selection, &Inactive, &Indicator})
            e->setParent(nullptr);
    }
    tEstiloGrid Content, Header, Footer, Group, Preview, Selection, Inactive, Indicator;
    void Assign(const tEstilosVista& Otros) {
        Content.Assign(Otros.Content);
        Header.Assign(Otros.Header);
        Footer.Assign(Otros.Footer);
        Group.Assign(Otros.Group);
        Preview.Assign(Otros.Preview);
        Selection.Assign(Otros.Selection);
        Inactive.Assign(Otros.Inactive);
        Indicator.Assign(Otros.Indicator);
    }
};

// A style sheet: the styles of one kind of view, kept in a style repository and given to the
// views that fit it; Tag lets the shell pick the sheets it applies.
class tHojaEstilos : public QObject {
    Q_OBJECT
   public:
    // The kind of view the sheet fits, as tTipoVista counts them (table, banded, card).
    tHojaEstilos(int Tipo_Vista, QObject* Padre = nullptr) : QObject(Padre), TipoVista(Tipo_Vista), Styles(this) {}
    const int TipoVista;
    int Tag = 0;
    QString Caption;
    tEstilosVista Styles;
};

class tRepositorioEstilos : public QObject {
    Q_OBJECT
   public:
    explicit tRepositorioEstilos(QObject* Padre = nullptr) : QObject(Padre) { setObjectName(QStringLiteral("cxStyleRepository")); }
    // A new sheet for a kind of view, owned by the repository; sheets keep their order.
    tHojaEstilos* CreateStyleSheet(int Tipo_Vista) {
        auto* h = new tHojaEstilos(Tipo_Vista, this);
        m_hojas.push_back(h);
        return h;
    }
    int StyleSheetCount() const { return int(m_hojas.size()); }
    tHojaEstilos* StyleSheets(int I) const { return m_hojas.at(size_t(I)); }

   private:
    std::vector<tHojaEstilos*> m_hojas;
};
