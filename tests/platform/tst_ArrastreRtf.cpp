// The mouse on tables and pictures in the word processor's control, with real mouse events on
// an offscreen control: a column border dragged widens one column and narrows the next (the
// table's right edge widens the table), a selected picture resized by any of its handles keeps
// its ratio and moved lands where it is dropped; each is one undo step, nothing happens in a
// read-only document, and the widths and sizes come back from the RTF written and read.
#include "platform/richtext/ArrastreRtf.h"
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/ImagenesRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {
// View pixels per format unit: what one unit of a width stored in the document measures on screen.
qreal Pixeles_Por_Unidad(tEditorRtfPaginado* E) {
    return E->Escala() * Escala_Formatos_Rtf(E->document()->documentLayout()->paintDevice());
}

QTextTable* Primera_Tabla(QTextDocument* D) {
    for (QTextFrame* f : D->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) return t;
    return nullptr;
}

// Where the border at the right of a column shows, half way down the table's first row.
QPoint Punto_Borde(tEditorRtfPaginado* E, QTextTable* T, int Columna) {
    QAbstractTextDocumentLayout* l = E->document()->documentLayout();
    const QRectF celda = l->blockBoundingRect(T->cellAt(0, Columna).firstCursorPosition().block());
    // The border lies between this cell's content and the next one's (or past the last one's).
    const qreal y = celda.center().y();
    for (qreal x = celda.right(); x < celda.right() + 40; x += 0.25) {
        const tBordeColumnaRtf b = Borde_Columna_En_Rtf(E->document(), QPointF(x, y), 0.3);
        if (b.Valido() && b.Columna == Columna) return E->Doc_A_Vista(QRectF(b.X, y, 0, 0)).topLeft().toPoint();
    }
    return QPoint(-1, -1);
}

void Arrastrar(QWidget* W, QPoint Desde, QPoint Hasta) {
    QTest::mousePress(W, Qt::LeftButton, Qt::NoModifier, Desde);
    // In steps, as a hand moves.
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(W, Desde + (Hasta - Desde) * i / 4);
    QTest::mouseRelease(W, Qt::LeftButton, Qt::NoModifier, Hasta);
}

QTextImageFormat Formato_Imagen(QTextDocument* D, int Posicion) {
    QTextCursor c(D);
    c.setPosition(Posicion);
    c.setPosition(Posicion + 1, QTextCursor::KeepAnchor);
    return c.charFormat().toImageFormat();
}

int Posicion_Imagen(QTextDocument* D) {
    const QString t = D->toPlainText();
    return int(t.indexOf(QChar::ObjectReplacementCharacter));
}

// Writes the document and reads it back.
std::unique_ptr<QTextDocument> Ida_Y_Vuelta(const QTextDocument& D) {
    auto leido = std::make_unique<QTextDocument>();
    tLectorRtf lector;
    if (!lector.Leer(Escribir_Rtf(D), leido.get())) return nullptr;
    return leido;
}
}  // namespace

class tst_ArrastreRtf : public QObject {
    Q_OBJECT
    std::unique_ptr<tEditorRtfPaginado> m_e;
    QTemporaryDir m_dir;

    QTextTable* Tabla_Tres_Columnas() {
        QTextCursor c(m_e->document());
        c.insertText(QStringLiteral("Before the table"));
        // As the table command makes it: the page's width, shared evenly.
        QTextTableFormat f;
        f.setBorder(1);
        f.setCellPadding(4);
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        f.setColumnWidthConstraints(QVector<QTextLength>(3, QTextLength(QTextLength::PercentageLength, 100.0 / 3)));
        QTextTable* t = c.insertTable(2, 3, f);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) t->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("Cell %1%2").arg(r).arg(k));
        m_e->Reformatear();
        return t;
    }

    // "Text " picture " after it", the picture 200 x 100.
    int Texto_Con_Imagen() {
        const QString fichero = m_dir.filePath(QStringLiteral("pic.png"));
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(fichero);
        QTextCursor c(m_e->document());
        c.insertText(QStringLiteral("Text "));
        QString error;
        if (!Insertar_Imagen_Rtf(c, fichero, false, 10000, &error)) return -1;
        c.insertText(QStringLiteral(" after it"));
        m_e->Reformatear();
        return Posicion_Imagen(m_e->document());
    }

    // Clicks the picture, which selects it.
    void Seleccionar_Imagen(int Posicion) {
        const QRectF r = m_e->Doc_A_Vista(Rect_Imagen_Rtf(m_e->document(), Posicion));
        QTest::mouseClick(m_e->viewport(), Qt::LeftButton, Qt::NoModifier, r.center().toPoint());
    }

   private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_e = std::make_unique<tEditorRtfPaginado>();
        m_e->resize(1000, 800);
        m_e->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_e.get()));
    }
    void cleanup() { m_e.reset(); }

    void columna_data() {
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("pixeles");
        QTest::addColumn<bool>("tabla_crece");
        QTest::newRow("inner border to the right") << 0 << 60 << false;
        QTest::newRow("inner border to the left") << 1 << -40 << false;
        QTest::newRow("right edge widens the table") << 2 << 50 << true;
    }
    // The column at the dragged border changes by what the mouse moved; the next one gives that
    // width (or, at the table's right edge, the table grows); one undo puts it back; the widths
    // come back from RTF.
    void columna() {
        QFETCH(int, columna);
        QFETCH(int, pixeles);
        QFETCH(bool, tabla_crece);
        QTextTable* t = Tabla_Tres_Columnas();
        const QVector<qreal> antes = Anchos_Columnas_Rtf(t);
        const QPoint borde = Punto_Borde(m_e.get(), t, columna);
        QVERIFY(borde.x() >= 0);
        const qreal ancho_tabla = m_e->document()->documentLayout()->frameBoundingRect(t).width();
        Arrastrar(m_e->viewport(), borde, borde + QPoint(pixeles, 5));
        const QVector<qreal> despues = Anchos_Columnas_Rtf(t);
        QCOMPARE(despues.size(), 3);
        const qreal cambio = pixeles / Pixeles_Por_Unidad(m_e.get());
        QVERIFY2(qAbs(despues[columna] - antes[columna] - cambio) < 1.5,
                 qPrintable(QStringLiteral("%1 -> %2, moved %3").arg(antes[columna]).arg(despues[columna]).arg(cambio)));
        if (!tabla_crece) QVERIFY(qAbs(despues[columna + 1] - antes[columna + 1] + cambio) < 1.5);
        for (int k = 0; k < 3; ++k)
            if (k != columna && (tabla_crece || k != columna + 1)) QVERIFY(qAbs(despues[k] - antes[k]) < 1.5);
        // The layout shows it: the border is where the mouse let go.
        const QPoint nuevo = Punto_Borde(m_e.get(), t, columna);
        QVERIFY2(qAbs(nuevo.x() - (borde.x() + pixeles)) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(nuevo.x()).arg(borde.x() + pixeles)));
        const qreal ancho_nuevo = m_e->document()->documentLayout()->frameBoundingRect(t).width();
        if (tabla_crece) QVERIFY(ancho_nuevo > ancho_tabla + 1);
        else QVERIFY(qAbs(ancho_nuevo - ancho_tabla) < 3);
        // Written and read back.
        const auto leido = Ida_Y_Vuelta(*m_e->document());
        QVERIFY(leido);
        QTextTable* t2 = Primera_Tabla(leido.get());
        QVERIFY(t2);
        const QVector<QTextLength> r = t2->format().columnWidthConstraints();
        QCOMPARE(r.size(), 3);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(r[k].type(), QTextLength::FixedLength);
            QVERIFY(qAbs(r[k].rawValue() - despues[k]) < 0.2);
        }
        // One undo step.
        QTest::keyClick(m_e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t->format().columnWidthConstraints().value(0).type(), QTextLength::PercentageLength);
    }

    // A border dragged past the next column stops with that column a few characters wide.
    void columna_no_desaparece() {
        QTextTable* t = Tabla_Tres_Columnas();
        const QVector<qreal> antes = Anchos_Columnas_Rtf(t);
        const QPoint borde = Punto_Borde(m_e.get(), t, 0);
        Arrastrar(m_e->viewport(), borde, borde + QPoint(2000, 0));
        const QVector<qreal> despues = Anchos_Columnas_Rtf(t);
        QVERIFY(despues[1] >= 18);
        QVERIFY(qAbs(despues[0] + despues[1] - antes[0] - antes[1]) < 1.5);
    }

    void imagen_data() {
        QTest::addColumn<int>("asa");
        QTest::addColumn<QPoint>("movimiento");
        QTest::addColumn<bool>("crece");
        QTest::newRow("bottom right corner out") << 4 << QPoint(60, 10) << true;
        QTest::newRow("bottom right corner, height wins") << 4 << QPoint(5, 50) << true;
        QTest::newRow("left side in") << 7 << QPoint(50, 0) << false;
        QTest::newRow("top side up") << 1 << QPoint(0, -30) << true;
        QTest::newRow("top left corner in") << 0 << QPoint(40, 40) << false;
    }
    // Any handle resizes the selected picture keeping its ratio; one undo puts it back; the size
    // comes back from RTF.
    void imagen() {
        QFETCH(int, asa);
        QFETCH(QPoint, movimiento);
        QFETCH(bool, crece);
        const int pos = Texto_Con_Imagen();
        QVERIFY(pos >= 0);
        Seleccionar_Imagen(pos);
        QCOMPARE(m_e->Imagen_Seleccionada(), pos);
        const QVector<QRectF> asas = m_e->Asas_Imagen();
        QCOMPARE(asas.size(), 8);
        const QTextImageFormat antes = Formato_Imagen(m_e->document(), pos);
        const QPoint desde = asas[asa].center().toPoint();
        Arrastrar(m_e->viewport(), desde, desde + movimiento);
        const QTextImageFormat despues = Formato_Imagen(m_e->document(), pos);
        QVERIFY2(crece ? despues.width() > antes.width() + 5 : despues.width() < antes.width() - 5,
                 qPrintable(QStringLiteral("%1 -> %2").arg(antes.width()).arg(despues.width())));
        QVERIFY(qAbs(despues.width() / despues.height() - 2.0) < 0.001);
        // The handle moved with the mouse along the side it works on.
        const qreal esperado = crece ? qMax(qAbs(movimiento.x()), qAbs(movimiento.y()) * 2) : 0;
        if (asa == 4 || asa == 1) QVERIFY(qAbs((despues.width() - antes.width()) * Pixeles_Por_Unidad(m_e.get()) - esperado) < 2);
        // Still selected, still the same picture at the same place.
        QCOMPARE(m_e->Imagen_Seleccionada(), pos);
        QCOMPARE(m_e->document()->toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("Text  after it"));
        const auto leido = Ida_Y_Vuelta(*m_e->document());
        QVERIFY(leido);
        const QTextImageFormat releido = Formato_Imagen(leido.get(), Posicion_Imagen(leido.get()));
        QVERIFY(qAbs(releido.width() - despues.width()) < 0.5);
        QVERIFY(qAbs(releido.height() - despues.height()) < 0.5);
        QTest::keyClick(m_e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Formato_Imagen(m_e->document(), pos).width(), antes.width());
    }

    // The picture dragged from its middle lands where the mouse lets go; one undo puts it back.
    void mover_imagen() {
        const int pos = Texto_Con_Imagen();
        QVERIFY(pos >= 0);
        Seleccionar_Imagen(pos);
        const QRectF r = m_e->Doc_A_Vista(Rect_Imagen_Rtf(m_e->document(), pos));
        // Between "Te" and "xt".
        QTextCursor c(m_e->document());
        c.setPosition(2);
        m_e->setTextCursor(c);
        const QRect destino = m_e->Rect_Cursor();
        Seleccionar_Imagen(pos);
        Arrastrar(m_e->viewport(), r.center().toPoint(), QPoint(destino.left(), destino.center().y()));
        QCOMPARE(m_e->document()->toPlainText(), QStringLiteral("Te") + QChar(QChar::ObjectReplacementCharacter) +
                                                     QStringLiteral("xt  after it"));
        QCOMPARE(m_e->Imagen_Seleccionada(), 2);
        QCOMPARE(Formato_Imagen(m_e->document(), 2).width(), 200.0);
        QTest::keyClick(m_e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Posicion_Imagen(m_e->document()), pos);
        // A click on the selected picture without a move leaves it where it is.
        Seleccionar_Imagen(pos);
        Seleccionar_Imagen(pos);
        QCOMPARE(Posicion_Imagen(m_e->document()), pos);
    }

    // A read-only document shows no handles and the mouse changes nothing.
    void solo_lectura() {
        QTextTable* t = Tabla_Tres_Columnas();
        QTextCursor fin(m_e->document());
        fin.movePosition(QTextCursor::End);
        m_e->setTextCursor(fin);
        m_e->setReadOnly(true);
        const QPoint borde = Punto_Borde(m_e.get(), t, 0);
        Arrastrar(m_e->viewport(), borde, borde + QPoint(60, 0));
        QCOMPARE(t->format().columnWidthConstraints().value(0).type(), QTextLength::PercentageLength);
        m_e->setReadOnly(false);
        m_e->clear();
        const int pos = Texto_Con_Imagen();
        Seleccionar_Imagen(pos);
        m_e->setReadOnly(true);
        QVERIFY(m_e->Asas_Imagen().isEmpty());
        const QRectF r = m_e->Doc_A_Vista(Rect_Imagen_Rtf(m_e->document(), pos));
        Arrastrar(m_e->viewport(), r.bottomRight().toPoint(), r.bottomRight().toPoint() + QPoint(50, 50));
        QCOMPARE(Formato_Imagen(m_e->document(), pos).width(), 200.0);
    }
};

QTEST_MAIN(tst_ArrastreRtf)
#include "tst_ArrastreRtf.moc"
