// The word processor's style dialogs: editing one paragraph style (its name, the style it is
// based on, the style of the next paragraph, its font and its paragraph format), and the style
// catalog, where styles are made, edited, deleted and applied.
#pragma once

#include "platform/richtext/DatosDocRtf.h"

#include <QDialog>
#include <QTextCursor>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;

class tDialogoEstiloRtf : public QDialog {
    Q_OBJECT
   public:
    tDialogoEstiloRtf(const QTextDocument* Documento, const tEstiloRtf& Estilo, QWidget* Padre = nullptr);
    tEstiloRtf Estilo() const;

    QLineEdit* edNombre;
    QComboBox *cbBasado, *cbSiguiente;
    QPushButton *BtnFuente, *BtnParrafo;
    QLabel* LblDescripcion;

   private:
    void Describir();
    const QTextDocument* m_doc;
    tEstiloRtf m_estilo;
    QList<int> m_numeros;
};

// Edits a style; True when confirmed (a name that another style has is refused with a note).
bool Dialogo_Estilo_Rtf(QWidget* Padre, const QTextDocument* Documento, tEstiloRtf& Estilo);

class tDialogoCatalogoEstilosRtf : public QDialog {
    Q_OBJECT
   public:
    tDialogoCatalogoEstilosRtf(const QTextCursor& Cursor, QWidget* Padre = nullptr);
    // Whether any style was changed, made or deleted, or applied.
    bool Cambiado() const { return m_cambiado; }

    QListWidget* lbEstilos;
    QPushButton *BtnNuevo, *BtnEditar, *BtnEliminar, *BtnAplicar, *BtnCerrar;

   private:
    void Mostrar(int Numero);
    int Actual() const;
    QTextCursor m_cursor;
    bool m_cambiado = false;
};

bool Dialogo_Catalogo_Estilos_Rtf(QWidget* Padre, const QTextCursor& Cursor);
