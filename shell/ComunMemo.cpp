// The memo menu: the pop-up menu of memo and rich-text fields, with the clipboard commands,
// the memo viewer and the spell check.
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "base/Configuracion.h"
#include "shell/OpcionesOrtografia.h"
#include "shell/FormComun.h"
#include "shell/UtilCorrector.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
QTextCursor Cursor_De(QWidget* C) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) return t->textCursor();
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) return p->textCursor();
    return QTextCursor();
}

void Poner_Cursor(QWidget* C, const QTextCursor& Cursor) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) t->setTextCursor(Cursor);
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) p->setTextCursor(Cursor);
}

bool Es_Memo(QWidget* C) { return qobject_cast<QTextEdit*>(C) || qobject_cast<QPlainTextEdit*>(C); }

bool Solo_Lectura(QWidget* C) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) return t->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) return p->isReadOnly();
    return true;
}

// A memo may be changed: not read-only, enabled and, when it shows a field, its record being edited.
bool Editable(QWidget* C) {
    if (!Es_Memo(C) || Solo_Lectura(C) || !C->isEnabled()) return false;
    if (auto* r = qobject_cast<tDBRichEdit*>(C)) {
        tDataset* d = r->DataSet();
        return d && (d->State() == dsEdit || d->State() == dsInsert);
    }
    return true;
}

// A double click on a memo opens it in the memo viewer when the option to enlarge memos that way is on.
class tDobleClicMemo : public QObject {
   public:
    tDobleClicMemo(QWidget* Control, QObject* Padre) : QObject(Padre), m_control(Control) {
        setObjectName(QStringLiteral("DobleClicMemo"));
    }
    bool eventFilter(QObject* O, QEvent* E) override {
        if (E->type() == QEvent::MouseButtonDblClick && Opciones.fMemoAmpliado && TFormComun::Ver_Memo && m_control) {
            TFormComun::Ver_Memo(m_control);
            return true;
        }
        return QObject::eventFilter(O, E);
    }

   private:
    QPointer<QWidget> m_control;
};

// Alt+Enter in a memo maximises it. The memo takes the key before the window's commands see it
// (a module window opens the record's file with the same key): both would match, and a key that
// matches two commands runs neither.
class tTeclaMaximizarMemo : public QObject {
   public:
    tTeclaMaximizarMemo(QAction* Maximizar, QObject* Padre) : QObject(Padre), m_maximizar(Maximizar) {
        setObjectName(QStringLiteral("TeclaMaximizarMemo"));
    }
    bool eventFilter(QObject* O, QEvent* E) override {
        if (E->type() == QEvent::ShortcutOverride || E->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(E);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
                E->accept();
                if (E->type() == QEvent::KeyPress && m_maximizar) m_maximizar->trigger();
                return true;
            }
        }
        return QObject::eventFilter(O, E);
    }

   private:
    QPointer<QAction> m_maximizar;
};

bool Deshacer_Posible(QWidget* C) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) return t->document()->isUndoAvailable();
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) return p->document()->isUndoAvailable();
    return false;
}
}  // namespace

void TFormComun::Asignar_Memo(QWidget* Control) {
    if (!Es_Memo(Control)) return;
    if (auto* s = qobject_cast<QAbstractScrollArea*>(Control); s && !Editable(Control))
        s->viewport()->setCursor(Qt::ArrowCursor);
    if (auto* s = qobject_cast<QAbstractScrollArea*>(Control);
        s && !s->viewport()->findChild<QObject*>(QStringLiteral("DobleClicMemo"), Qt::FindDirectChildrenOnly))
        s->viewport()->installEventFilter(new tDobleClicMemo(Control, s->viewport()));
    Control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Control, &QWidget::customContextMenuRequested, this, [this, Control](const QPoint& Punto) {
        m_control_memo = Control;
        MenuMemoPopup(Control);
        MenuMemo->popup(Control->mapToGlobal(Punto));
    });
    // The menu's keys work from the control itself, without opening the menu.
    if (!Control->actions().contains(OpcSeleccionarTodo)) Control->addAction(OpcSeleccionarTodo);
    if (!Control->findChild<QObject*>(QStringLiteral("TeclaMaximizarMemo"), Qt::FindDirectChildrenOnly))
        Control->installEventFilter(new tTeclaMaximizarMemo(OpcMaximizar, Control));
}

void TFormComun::MenuMemoPopup(QWidget* Control) {
    const bool editable = Editable(Control);
    const bool seleccion = Cursor_De(Control).hasSelection();
    OpcDeshacer->setEnabled(editable && Deshacer_Posible(Control));
    OpcCortar->setEnabled(editable && seleccion);
    OpcCopiar->setEnabled(seleccion);
    OpcPegar->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    OpcEliminar->setEnabled(editable);
    // The checker works on rich-text controls, once the start-up has made it.
    OpcOrtografia->setEnabled(editable);
    OpcRevisarOrtografia->setEnabled(editable && qobject_cast<QTextEdit*>(Control) && Corrector_Compartido());
    // The checker's options are the program's, whatever control the menu was opened on.
    OpcOpcionesOrtografia->setEnabled(Corrector_Compartido() != nullptr);
    // The memo viewer is a window of the documents layer: offered once it is handed over.
    OpcMaximizar->setEnabled(bool(Ver_Memo));
    OpcSeleccionarTodo->setEnabled(true);
}

void TFormComun::Comando_Memo(QAction* Opcion) {
    QWidget* c = m_control_memo ? m_control_memo.data() : QApplication::focusWidget();
    m_control_memo = nullptr;
    if (!Es_Memo(c)) return;
    c->setFocus();
    if (Opcion == OpcMaximizar) {
        if (!Ver_Memo) return;
        fMaximizandoMemo = true;
        try {
            Ver_Memo(c);
        } catch (...) {
            fMaximizandoMemo = false;
            throw;
        }
        fMaximizandoMemo = false;
    } else if (Opcion == OpcDeshacer) {
        if (auto* t = qobject_cast<QTextEdit*>(c)) t->undo();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->undo();
    } else if (Opcion == OpcCortar) {
        if (!Editable(c)) return;
        if (auto* t = qobject_cast<QTextEdit*>(c)) t->cut();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->cut();
    } else if (Opcion == OpcCopiar) {
        if (auto* t = qobject_cast<QTextEdit*>(c)) t->copy();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->copy();
    } else if (Opcion == OpcPegar) {
        if (!Editable(c)) return;
        if (auto* t = qobject_cast<QTextEdit*>(c)) t->paste();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->paste();
    } else if (Opcion == OpcSeleccionarTodo) {
        if (auto* t = qobject_cast<QTextEdit*>(c)) t->selectAll();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->selectAll();
    } else if (Opcion == OpcEliminar) {
        if (!Editable(c)) return;
        QTextCursor cursor = Cursor_De(c);
        if (!cursor.hasSelection()) {
            // A line break written as a carriage return and line feed goes as one.
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
            if (cursor.selectedText() != QLatin1String("\r\n")) {
                cursor.clearSelection();
                cursor.setPosition(Cursor_De(c).position());
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 1);
            }
        }
        cursor.removeSelectedText();
        Poner_Cursor(c, cursor);
    } else if (Opcion == OpcRevisarOrtografia) {
        auto* t = qobject_cast<QTextEdit*>(c);
        if (!t || !Editable(c)) return;
        // The misspelt word is selected while the dialog is open: the selection must show.
        Revisar_Ortografia(t, t->window());
    } else if (Opcion == OpcOpcionesOrtografia) {
        Opciones_Ortografia(c->window());
    }
}
