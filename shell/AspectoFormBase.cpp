// The appearance the base form gives every window.
#include "shell/AspectoFormBase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

tAspectoFormBase Aspecto_FormBase;

namespace {
void Fuente_Widget(QWidget* W, const trInfoFuente& Info) {
    QFont f = W->font();
    QColor c;
    Info_A_Fuente(Info, &f, &c);
    W->setFont(f);
    QPalette p = W->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    W->setPalette(p);
}

// Marks a control whose font the pass below gave only its family.
constexpr const char* kSoloFamilia = "tevoSoloFamilia";

// Unit start: the defaults are there before any window exists.
const bool g_defecto = (Aspecto_Por_Defecto(), true);
}  // namespace

void Aspecto_Por_Defecto() {
    tAspectoFormBase& a = Aspecto_FormBase;
    const QString arial = QStringLiteral("Arial");
    a.fuFormularios = Crear_Info_Fuente(arial, 8, 0, 0, 0);
    a.fuEdicion = Crear_Info_Fuente(arial, 8, fsNegrita, 0, 0);
    a.fuCabeceraGrids = Crear_Info_Fuente(arial, 8, 0, 0, 0);
    a.fuGrids = Crear_Info_Fuente(arial, 8, 0, 0, 0);
    a.fuImpresion = Crear_Info_Fuente(arial, 8, 0, 0, 0);
    a.fuMemosImpresion = Crear_Info_Fuente(arial, 10, 0, 0, 0);
    a.fAspectoActivo = false;
    a.fBarrasMultilinea = true;
    a.cGrids = 0xEAE8E8;
    a.iFilasDesplegables = 0;
    a.pResaltarTexto = nullptr;
    a.pEdicionLookup = nullptr;
    a.pFiltroLookup = nullptr;
}

void Usar_Aspecto(const trInfoFuente& Formularios, const trInfoFuente& Edicion, const trInfoFuente& Cabecera_Grids,
                  const trInfoFuente& Grids, const trInfoFuente& Impresion, const trInfoFuente& Memos_Impresion,
                  uint32_t Color_Grids, bool Barras_Multilinea) {
    tAspectoFormBase& a = Aspecto_FormBase;
    a.fuFormularios = Formularios;
    a.fuEdicion = Edicion;
    a.fuCabeceraGrids = Cabecera_Grids;
    a.fuGrids = Grids;
    a.fuImpresion = Impresion;
    a.fuMemosImpresion = Memos_Impresion;
    a.cGrids = Color_Grids;
    a.fBarrasMultilinea = Barras_Multilinea;
    a.iFilasDesplegables = Filas_Desplegables_Monitor();
    a.fAspectoActivo = true;
}

void Usar_Opciones_Aspecto(const tFlag* Resaltar_Texto, const tEntero* Edicion_Lookup, const tEntero* Filtro_Lookup) {
    Aspecto_FormBase.pResaltarTexto = Resaltar_Texto;
    Aspecto_FormBase.pEdicionLookup = Edicion_Lookup;
    Aspecto_FormBase.pFiltroLookup = Filtro_Lookup;
}

int Filas_Desplegables(int Ancho) {
    if (Ancho < 800) return 15;
    if (Ancho <= 1024) return 20;
    return 25;
}

int Filas_Desplegables_Monitor() {
    QScreen* monitor = nullptr;
    if (QWidget* activa = QApplication::activeWindow()) monitor = activa->screen();
    if (!monitor) monitor = QGuiApplication::primaryScreen();
    return monitor ? Filas_Desplegables(monitor->geometry().width()) : 0;
}

int Filas_Combo(int Actuales, int Filas) { return (Filas > 7 && Filas > Actuales) ? Filas : Actuales; }

bool Resaltar_Texto() { return !Aspecto_FormBase.pResaltarTexto || *Aspecto_FormBase.pResaltarTexto != 0; }

void Aplicar_Aspecto_Controles(QWidget* Ventana) {
    const tAspectoFormBase& a = Aspecto_FormBase;
    if (!Ventana || !a.fAspectoActivo) return;
    Fuente_Widget(Ventana, a.fuFormularios);
    const QString familia = Ventana->font().family();
    const QList<QWidget*> controles = Ventana->findChildren<QWidget*>();
    for (QWidget* w : controles) {
        // Controls that are windows of their own (pop-ups, embedded forms) get their own turn.
        if (w->isWindow()) continue;
        // The family alone, so that size and style keep following the window and a later
        // general font reaches the control on the next pass; a font the design gave the control
        // itself (bold captions) keeps its size and style.
        bool solo_familia = !w->testAttribute(Qt::WA_SetFont);
        if (!solo_familia && w->property(kSoloFamilia).toBool() && w->parentWidget()) {
            // Given the family alone last time, and no font of its own since (the window's code
            // may have made it bold or larger after that pass).
            QFont heredada = w->parentWidget()->font();
            heredada.setFamily(w->font().family());
            solo_familia = w->font() == heredada;
        }
        w->setProperty(kSoloFamilia, solo_familia);
        if (solo_familia) {
            QFont solo;
            solo.setFamily(familia);
            w->setFont(solo);
        } else {
            QFont f = w->font();
            f.setFamily(familia);
            w->setFont(f);
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            Fuente_Widget(combo, a.fuEdicion);
            combo->setMaxVisibleItems(Filas_Combo(combo->maxVisibleItems(), a.iFilasDesplegables));
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                   qobject_cast<QPlainTextEdit*>(w)) {
            // Line edits inside combo and spin boxes follow their owner.
            if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            Fuente_Widget(w, a.fuEdicion);
            // A rich-text document takes the edit font's face and size but not its style: its
            // plain text shows plain, as it is stored and printed, and its own bold stands out.
            if (auto* rico = qobject_cast<QTextEdit*>(w); rico && rico->acceptRichText()) {
                QFont plano = rico->font();
                plano.setBold(false);
                plano.setItalic(false);
                plano.setUnderline(false);
                plano.setStrikeOut(false);
                rico->setFont(plano);
            }
        } else if (auto* tabla = qobject_cast<QTableView*>(w)) {
            Fuente_Widget(tabla, a.fuGrids);
            QPalette p = tabla->palette();
            p.setColor(QPalette::Base, Color_De_Windows(a.cGrids));
            tabla->setPalette(p);
            for (QHeaderView* h : {tabla->horizontalHeader(), tabla->verticalHeader()})
                if (h) Fuente_Widget(h, a.fuCabeceraGrids);
        } else if (qobject_cast<QListView*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) {
            Fuente_Widget(w, a.fuEdicion);
        }
    }
}

const tEstiloColumna& tEstilosColumnas::Estilo_Marcado(const void* Columna, const QFont& Contenido,
                                                        const QColor& Color) {
    std::shared_ptr<tEstiloColumna>& estilo = m_estilos[Columna];
    if (!estilo) estilo = std::make_shared<tEstiloColumna>();
    QFont f = Contenido;
    f.setBold(true);
    estilo->Fuente = f;
    estilo->Color = Color;
    return *estilo;
}
