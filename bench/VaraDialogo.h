// The yardstick of a record dialog: a plain QDialog with the same number and kinds of controls
// (line edits, combos, date edits, number boxes, text edits, check boxes, buttons, labels, group
// boxes) on the same tabs, each page's controls in its own group boxes, the controls outside the
// tabs in a row under them, made and shown at the dialog's size on the same tab until it is first
// painted. Header only: each benchmark is one program of its own.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace VaraDialogo {

// How many controls of each kind one page (or the part outside the tabs) holds.
struct tControles {
    QString Titulo;
    int Lineas = 0, Combos = 0, Editables = 0, Fechas = 0, Numeros = 0, Textos = 0, Casillas = 0, Botones = 0,
        Etiquetas = 0, Grupos = 0, Otros = 0;
    int Total() const { return Lineas + Combos + Editables + Fechas + Numeros + Textos + Casillas + Botones + Etiquetas + Otros; }
};

// What a dialog is made of: its tabs in order (the hidden ones left out), the part outside them,
// its size and the tab it shows.
struct tForma {
    std::vector<tControles> Paginas;
    tControles Fuera;
    QSize Tamano;
    int Actual = 0;
};

// Counts the controls under Padre, not going into a control's own parts (a combo's line edit, a
// text edit's viewport) nor into Saltar; a widget the dialog hides on purpose is not counted.
inline void Contar(QWidget* Padre, const QWidget* Saltar, tControles& C) {
    for (QObject* o : Padre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == Saltar || w->isWindow()) continue;
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden)) continue;
        if (qobject_cast<QDateTimeEdit*>(w)) ++C.Fechas;
        else if (qobject_cast<QAbstractSpinBox*>(w)) ++C.Numeros;
        else if (auto* cb = qobject_cast<QComboBox*>(w)) ++(cb->isEditable() ? C.Editables : C.Combos);
        else if (qobject_cast<QLineEdit*>(w)) ++C.Lineas;
        else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) ++C.Textos;
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) ++C.Casillas;
        else if (qobject_cast<QAbstractButton*>(w)) ++C.Botones;
        else if (qobject_cast<QLabel*>(w)) ++C.Etiquetas;
        else {
            if (qobject_cast<QGroupBox*>(w)) ++C.Grupos;
            const int antes = C.Total() + C.Grupos;
            Contar(w, Saltar, C);
            // A widget of its own kind (a picture, a navigator) with no controls inside it.
            if (C.Total() + C.Grupos == antes && w->findChildren<QWidget*>().isEmpty()) ++C.Otros;
        }
    }
}

// The form of Dialogo: the pages of its first tab widget and what lies outside it.
inline tForma Forma(QDialog& Dialogo) {
    tForma f;
    f.Tamano = Dialogo.size();
    auto* tabs = Dialogo.findChild<QTabWidget*>();
    if (tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            if (i == tabs->currentIndex()) f.Actual = int(f.Paginas.size());
            tControles c;
            c.Titulo = tabs->tabText(i);
            Contar(tabs->widget(i), nullptr, c);
            f.Paginas.push_back(c);
        }
    }
    Contar(&Dialogo, tabs, f.Fuera);
    return f;
}

inline QString Texto(const tControles& C) {
    return QStringLiteral("%1 line edits, %2 combos, %3 editable combos, %4 date edits, %5 number boxes, %6 text edits, "
                          "%7 check boxes, %8 buttons, %9 labels, %10 group boxes, %11 others")
        .arg(C.Lineas)
        .arg(C.Combos)
        .arg(C.Editables)
        .arg(C.Fechas)
        .arg(C.Numeros)
        .arg(C.Textos)
        .arg(C.Casillas)
        .arg(C.Botones)
        .arg(C.Etiquetas)
        .arg(C.Grupos)
        .arg(C.Otros);
}

// The plain controls of C, each added by Poner.
template <class F>
void Hacer_Controles(const tControles& C, QWidget* Padre, F&& Poner) {
    for (int i = 0; i < C.Etiquetas; ++i) Poner(new QLabel(QStringLiteral("Label %1").arg(i), Padre));
    for (int i = 0; i < C.Lineas; ++i) Poner(new QLineEdit(Padre));
    for (int i = 0; i < C.Combos; ++i) Poner(new QComboBox(Padre));
    for (int i = 0; i < C.Editables; ++i) {
        auto* c = new QComboBox(Padre);
        c->setEditable(true);
        Poner(c);
    }
    for (int i = 0; i < C.Fechas; ++i) Poner(new QDateEdit(Padre));
    for (int i = 0; i < C.Numeros; ++i) Poner(new QSpinBox(Padre));
    for (int i = 0; i < C.Textos; ++i) Poner(new QTextEdit(Padre));
    for (int i = 0; i < C.Casillas; ++i) Poner(new QCheckBox(QStringLiteral("Check %1").arg(i), Padre));
    for (int i = 0; i < C.Botones; ++i) Poner(new QToolButton(Padre));
    for (int i = 0; i < C.Otros; ++i) Poner(new QFrame(Padre));
}

// Sets a flag at the first paint of the widget it watches.
class tPintado : public QObject {
   public:
    explicit tPintado(QWidget* W) : QObject(W) { W->installEventFilter(this); }
    bool Pintado = false;
    bool eventFilter(QObject* O, QEvent* E) override {
        if (E->type() == QEvent::Paint) Pintado = true;
        return QObject::eventFilter(O, E);
    }
};

// The plain dialog of Forma made, shown and run until it is first painted: the time in ms.
inline double Medir(const tForma& Forma) {
    QElapsedTimer t;
    t.start();
    auto dialogo = std::make_unique<QDialog>();
    auto* capa = new QVBoxLayout(dialogo.get());
    auto* tabs = new QTabWidget(dialogo.get());
    capa->addWidget(tabs, 1);
    for (const tControles& c : Forma.Paginas) {
        auto* pagina = new QWidget;
        auto* v = new QVBoxLayout(pagina);
        // The page's controls shared out over its group boxes, in rows of a grid each.
        std::vector<QGridLayout*> rejillas;
        std::vector<QWidget*> padres;
        for (int g = 0; g < std::max(1, c.Grupos); ++g) {
            QWidget* p = pagina;
            if (c.Grupos > 0) {
                auto* grupo = new QGroupBox(QStringLiteral("Group %1").arg(g), pagina);
                v->addWidget(grupo);
                p = grupo;
            }
            auto* r = new QGridLayout;
            if (p == pagina) v->addLayout(r);
            else p->setLayout(r);
            rejillas.push_back(r);
            padres.push_back(p);
        }
        v->addStretch(1);
        size_t n = 0;
        Hacer_Controles(c, pagina, [&](QWidget* W) {
            const size_t g = n++ % rejillas.size();
            W->setParent(padres[g]);
            QGridLayout* r = rejillas[g];
            const int k = r->count();
            r->addWidget(W, k / 4, k % 4);
        });
        tabs->addTab(pagina, c.Titulo);
    }
    tabs->setCurrentIndex(Forma.Actual);
    auto* fila = new QHBoxLayout;
    capa->addLayout(fila);
    Hacer_Controles(Forma.Fuera, dialogo.get(), [&](QWidget* W) { fila->addWidget(W); });
    auto* pintura = new tPintado(dialogo.get());
    dialogo->resize(Forma.Tamano);
    dialogo->show();
    while (!pintura->Pintado) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = t.nsecsElapsed() / 1e6;
    dialogo.reset();
    QCoreApplication::processEvents();
    return ms;
}

}  // namespace VaraDialogo
