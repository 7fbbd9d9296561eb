// The filter criteria of a grid view: a tree of lists (and, or, not and, not or) and items
// (a field, an operator and a value). Outside grid mode the data controller filters its rows
// with it in memory (Cumple); in grid mode the tree is only handed to the shell, which writes
// it as SQL, so the operators and values are kept exactly as the user chose them.
#pragma once
#include <QDate>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class tOperadorLogico { fboAnd, fboOr, fboNotAnd, fboNotOr };

enum class tOperadorCriterio {
    foEqual,
    foNotEqual,
    foLess,
    foLessEqual,
    foGreater,
    foGreaterEqual,
    foLike,
    foNotLike,
    foBetween,     // Value: a list of two values
    foNotBetween,
    foInList,      // Value: a list of values
    foNotInList,
    // Date ranges, counted from today's midnight.
    foYesterday,
    foToday,
    foTomorrow,
    foLast7Days,
    foLastWeek,
    foLast14Days,
    foLastTwoWeeks,
    foLast30Days,
    foLastMonth,
    foLastYear,
    foPast,
    foThisWeek,
    foThisMonth,
    foThisYear,
    foNext7Days,
    foNextWeek,
    foNext14Days,
    foNextTwoWeeks,
    foNext30Days,
    foNextMonth,
    foNextYear,
    foFuture
};

class tListaCriterios;

class tNodoCriterio {
   public:
    virtual ~tNodoCriterio() = default;
    virtual bool IsItemList() const = 0;
    tListaCriterios* Parent() const { return m_padre; }

   private:
    friend class tListaCriterios;
    tListaCriterios* m_padre = nullptr;
};

class tItemCriterio : public tNodoCriterio {
   public:
    bool IsItemList() const override { return false; }
    QString FieldName;
    tOperadorCriterio Operator = tOperadorCriterio::foEqual;
    // A null value stands for "blank": equals/like test for blank, does not equal/not like for not blank.
    QVariant Value;
    QString DisplayValue;
};

class tListaCriterios : public tNodoCriterio {
   public:
    explicit tListaCriterios(tOperadorLogico Op = tOperadorLogico::fboAnd) : BoolOperatorKind(Op) {}
    bool IsItemList() const override { return true; }
    tOperadorLogico BoolOperatorKind;
    tItemCriterio& AddItem(const QString& Campo, tOperadorCriterio Op, const QVariant& Valor,
                           const QString& Texto = QString());
    tListaCriterios& AddItemList(tOperadorLogico Op);
    int Count() const { return int(m_hijos.size()); }
    tNodoCriterio& Items(int I) const { return *m_hijos.at(size_t(I)); }
    void Remove(int I);
    void Clear() { m_hijos.clear(); }
    // Makes this list a copy of another (operator and whole subtree).
    void Assign(const tListaCriterios& Otra);
    // Whether some item of the subtree filters the field; whether every item does (and there is one).
    bool Usa_Campo(const QString& Campo) const;
    bool Solo_Campo(const QString& Campo) const;

   private:
    std::vector<std::unique_ptr<tNodoCriterio>> m_hijos;
};

// A date range [Desde, Hasta); an empty end is open.
struct tRangoFechas {
    std::optional<QDate> Desde, Hasta;
};

class tCriteriosFiltro : public QObject {
    Q_OBJECT
   public:
    explicit tCriteriosFiltro(QObject* Padre = nullptr);
    ~tCriteriosFiltro() override;

    tListaCriterios& Root() { return m_raiz; }
    const tListaCriterios& Root() const { return m_raiz; }
    bool Active() const { return m_activo; }
    void SetActive(bool A);
    bool IsEmpty() const { return m_raiz.Count() == 0; }
    // Whether the filter takes part at all: active and not empty.
    bool En_Uso() const { return m_activo && !IsEmpty(); }
    void Clear();
    // Changes between the two calls are told once, at the end.
    void BeginUpdate() { ++m_actualizando; }
    void EndUpdate();
    // Call after changing the tree directly (outside BeginUpdate/EndUpdate it tells at once).
    void Changed();

    // Options of the in-memory filtering (the shell's SQL text does not reflect them).
    bool CaseInsensitive = true;
    // A row whose field is null fails every comparison but the blank tests, instead of sorting below every value.
    bool IgnoreNull = true;

    // Whether a row passes the whole tree; Valor gives the row's value of a field by name.
    using tValorCampo = std::function<QVariant(const QString& Campo)>;
    bool Cumple(const tValorCampo& Valor, const QDate& Hoy = QDate::currentDate()) const;
    bool Cumple_Item(const tItemCriterio& I, const QVariant& V, const QDate& Hoy) const;
    // The days a date-range operator covers, counted from Hoy (the week starts as the locale says).
    static tRangoFechas Rango_Fechas(tOperadorCriterio Op, const QDate& Hoy, Qt::DayOfWeek Primer_Dia);
    static bool Es_Rango_Fechas(tOperadorCriterio Op) { return Op >= tOperadorCriterio::foYesterday; }
    // A readable text of the tree for the filter box: captions are the shell's; field names here.
    QString Texto() const;
    // The text the filter panel shows: [Caption] operator value, joined by AND / OR, with the
    // captions Titulo gives for the field names and values as the columns show them.
    QString Texto_Legible(const std::function<QString(const QString& Campo)>& Titulo,
                          const std::function<QString(const QString& Campo, const QVariant& Valor)>& Texto_Valor = {}) const;
    // Takes out the conditions of one column: the root's items on that field and the root's
    // lists that filter only that field. A root that is not a plain "and" list is first moved
    // down into a list of its own, so the column's new condition can be added beside it.
    void Quitar_Campo(const QString& Campo);

   Q_SIGNALS:
    void Cambiado();

   private:
    bool Cumple_Lista(const tListaCriterios& L, const tValorCampo& Valor, const QDate& Hoy) const;
    tListaCriterios m_raiz;
    bool m_activo = true;
    int m_actualizando = 0;
    bool m_pendiente = false;
};

// The in-memory order of values: null below every value, numbers by value, dates by time,
// texts as the engine's collation orders them (optionally without regard to case).
int Comparar_Valores(const QVariant& A, const QVariant& B, bool Sin_Mayusculas);
