// Scripted answers to modal windows in tests.
#include "tests/common/GuionModal.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QtTest>

tGuionModal::tGuionModal(const char* Clase, QList<tPaso> Pasos) : m_clase(Clase), m_pasos(std::move(Pasos)) {
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &tGuionModal::Tic);
    m_timer.start();
}

void tGuionModal::Tic() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (!modal->inherits(m_clase.constData())) {
        QStringList partes{modal->windowTitle()};
        for (QLabel* l : modal->findChildren<QLabel*>())
            if (!l->text().isEmpty()) partes << l->text();
        Avisos << partes.join(QLatin1Char('|'));
        modal->close();
        return;
    }
    if (!m_pasos.isEmpty()) {
        m_esperas = 0;
        // Run outside this tick: a step may open a box whose own loop needs the next ticks.
        QTimer::singleShot(0, modal, [paso = m_pasos.takeFirst(), modal]() { paso(modal); });
        return;
    }
    // Nothing left to do but the dialog is still open: end it rather than hang the test.
    if (++m_esperas > 60) {
        Colgado = true;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        else modal->close();
    }
}

void Teclear(QWidget* w, const QString& Texto) {
    for (const QChar c : Texto) {
        if (c.unicode() < 128) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
