// The document toolbar that the catalogue item editors embed above their rich-text control on
// the item's document field: the formatting bar, the context menu with spell checking, and a
// command bar of its own to open the document in the full editor, delete its text and show its
// size.
#pragma once

#include "platform/db/Dataset.h"
#include "shell/FormBase.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

class TFormBotoneraWpTools : public QWidget, public tFormBase {
    Q_OBJECT
   public:
    explicit TFormBotoneraWpTools(QWidget* Padre = nullptr);
    ~TFormBotoneraWpTools() override;

    // Attaches the toolbar to Control inside Panel. Editar runs the edit command, Cambio hears of
    // the user's changes (either may be empty). Modo: 0 view, 1 edit, 2 new, 3 delete. A data
    // -aware control's dataset has its after-scroll handler chained, and restored on destroy.
    void Asignar_Documento(QWidget* Panel, QTextEdit* Control, std::function<void()> Editar,
                           std::function<void()> Cambio, int Modo);
    // Called when the editor's pages change (Activa: the document page is shown) and on scrolls.
    void Habilitar_Botones(bool Pagina_Activa);
    // Bytes of the document as rich text; 0 for no document.
    qint64 Tamano_Documento() const;
    void Mostrar_Tamano();

    void BtnEditarClick();
    void BtnEliminarClick();

    QToolBar* ToolBar1 = nullptr;
    QToolButton* BtnEditar = nullptr;
    QToolButton* BtnEliminar = nullptr;
    QLabel* LblNumBytes = nullptr;
    QToolBar* WPToolBar = nullptr;
    QFontComboBox* cbFuente = nullptr;
    QComboBox* cbTamano = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* OpcOrtografia = nullptr;
    QAction *OpcOrtografiaSpell = nullptr, *OpcOrtografiaSetup = nullptr, *OpcCopy = nullptr, *OpcPaste = nullptr,
            *OpcCut = nullptr, *OpcSelectAll = nullptr, *OpcHyperlink = nullptr, *OpcPriorPage = nullptr,
            *OpcNextPage = nullptr;

   protected:
    void FormShow() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    bool Editable() const { return m_modo == 1 || m_modo == 2; }
    void Documento_Modificado();
    // The bar shows the character format F: style buttons, font and size.
    void Mostrar_Formato(const QTextCharFormat& F);
    void Al_Desplazar_Registro(tDataset& Dataset);
    void PopupMenuPopup(const QPoint& Posicion);
    void Editar_Hipervinculo();

    QPointer<QTextEdit> m_control;
    tDataset* m_dataset = nullptr;
    tDataset::tEvento m_scroll_anterior;
    std::function<void()> m_editar, m_cambio;
    int m_modo = 0;
    bool m_pagina_activa = true;
    QMetaObject::Connection m_conexion_cambio;
};
