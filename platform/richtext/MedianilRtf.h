// The gutter beside the document: a narrow strip that marks, level with each paragraph in
// sight, what the text itself does not show: its outline or heading level, its paragraph
// style, and a page break before it.
#pragma once

#include <QPointer>
#include <QWidget>

class tEditorRtfPaginado;

class tMedianilRtf : public QWidget {
    Q_OBJECT
   public:
    explicit tMedianilRtf(tEditorRtfPaginado* Editor, QWidget* Padre = nullptr);
    QSize sizeHint() const override { return QSize(34, 100); }

   protected:
    void paintEvent(QPaintEvent* E) override;

   private:
    QPointer<tEditorRtfPaginado> m_editor;
};
