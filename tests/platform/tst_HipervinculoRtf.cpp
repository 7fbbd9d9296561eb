// Links made while typing in the word processor's control: a web or e-mail address ended by a
// blank, Enter or a closing mark becomes a link (without the punctuation after it), anything
// else stays text; one undo takes the link away and leaves the text; a link is written as a
// HYPERLINK field and read back as the same link.
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/HipervinculoRtf.h"
#include "platform/richtext/LectorRtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {
// The document's links as "text -> address", in order.
QStringList Enlaces(const QTextDocument* D) {
    QStringList l;
    QString texto, destino;
    auto cerrar = [&] {
        if (!destino.isEmpty()) l << texto + QStringLiteral(" -> ") + destino;
        texto.clear();
        destino.clear();
    };
    for (QTextBlock b = D->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString href = f.isAnchor() ? f.anchorHref() : QString();
            if (href != destino) cerrar();
            destino = href;
            if (!href.isEmpty()) texto += it.fragment().text();
        }
        cerrar();
    }
    return l;
}

// Types as a person does: each character a key, "\n" the Enter key.
void Teclear(QWidget* W, const QString& Texto) {
    const QStringList partes = Texto.split(QLatin1Char('\n'));
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0) QTest::keyClick(W, Qt::Key_Return);
        QTest::keyClicks(W, partes[i]);
    }
}
}  // namespace

class tst_HipervinculoRtf : public QObject {
    Q_OBJECT
    std::unique_ptr<tEditorRtfPaginado> m_e;

   private Q_SLOTS:
    void init() {
        m_e = std::make_unique<tEditorRtfPaginado>();
        m_e->Fijar_Detectar_Enlaces(true);
        m_e->resize(800, 600);
        m_e->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_e.get()));
        m_e->setFocus();
    }
    void cleanup() { m_e.reset(); }

    void al_teclear_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QStringList>("enlaces");
        const QStringList ninguno;
        QTest::newRow("http, blank") << "see http://example.org/a b" << QStringList{"http://example.org/a -> http://example.org/a"};
        QTest::newRow("https, query, full stop left out")
            << "at https://x.example.com/p?q=1&r=2. Then" << QStringList{"https://x.example.com/p?q=1&r=2 -> https://x.example.com/p?q=1&r=2"};
        QTest::newRow("www, comma typed") << "www.example.org, more" << QStringList{"www.example.org -> http://www.example.org"};
        QTest::newRow("e-mail, Enter") << "mail me@example.org\nnext" << QStringList{"me@example.org -> mailto:me@example.org"};
        QTest::newRow("mailto") << "mailto:a.b@example.co.uk ok" << QStringList{"mailto:a.b@example.co.uk -> mailto:a.b@example.co.uk"};
        QTest::newRow("brackets around, wiki brackets kept")
            << "(http://example.org/wiki/A_(b)) x" << QStringList{"http://example.org/wiki/A_(b) -> http://example.org/wiki/A_(b)"};
        QTest::newRow("quoted, port") << "\"http://example.org:8080/x\" y" << QStringList{"http://example.org:8080/x -> http://example.org:8080/x"};
        QTest::newRow("two links in a line")
            << "www.a.org and b@c.org\n" << QStringList{"www.a.org -> http://www.a.org", "b@c.org -> mailto:b@c.org"};
        QTest::newRow("not ended yet") << "go www.example.org" << ninguno;
        QTest::newRow("ended by a dot only") << "www.example.org." << ninguno;
        QTest::newRow("www without a host") << "www.example more" << ninguno;
        QTest::newRow("no scheme") << "example.org more" << ninguno;
        QTest::newRow("scheme alone") << "http:// more" << ninguno;
        QTest::newRow("ftp") << "ftp://example.org more" << ninguno;
        QTest::newRow("file") << "file:///etc/passwd more" << ninguno;
        QTest::newRow("javascript") << "javascript:alert(1) more" << ninguno;
        QTest::newRow("mail without a domain") << "user@localhost more" << ninguno;
        QTest::newRow("only marks") << "... ,,, more" << ninguno;
    }
    // What a person types becomes links exactly where an address was ended.
    void al_teclear() {
        QFETCH(QString, tecleado);
        QFETCH(QStringList, enlaces);
        Teclear(m_e.get(), tecleado);
        QCOMPARE(m_e->document()->toPlainText(), tecleado);
        QCOMPARE(Enlaces(m_e->document()), enlaces);
    }

    // The text typed after a link is no part of it; a link is made once.
    void texto_tras_el_enlace() {
        Teclear(m_e.get(), QStringLiteral("http://example.org next, "));
        QCOMPARE(Enlaces(m_e->document()), QStringList{"http://example.org -> http://example.org"});
    }

    // One undo takes the link away and leaves what was typed; redo brings it back.
    void deshacer_quita_el_enlace() {
        Teclear(m_e.get(), QStringLiteral("see http://example.org "));
        QCOMPARE(Enlaces(m_e->document()).size(), 1);
        QTest::keyClick(m_e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_e->document()->toPlainText(), QStringLiteral("see http://example.org "));
        QVERIFY(Enlaces(m_e->document()).isEmpty());
        QTest::keyClick(m_e.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Enlaces(m_e->document()), QStringList{"http://example.org -> http://example.org"});
    }

    // Off, nothing is made.
    void sin_deteccion() {
        m_e->Fijar_Detectar_Enlaces(false);
        Teclear(m_e.get(), QStringLiteral("http://example.org "));
        QVERIFY(Enlaces(m_e->document()).isEmpty());
    }

    // A typed link is a HYPERLINK field in the RTF and the same link read back.
    void ida_y_vuelta() {
        Teclear(m_e.get(), QStringLiteral("web www.example.org/x and mail me@example.org\n"));
        const QStringList antes = Enlaces(m_e->document());
        QCOMPARE(antes.size(), 2);
        const QByteArray rtf = Escribir_Rtf(*m_e->document());
        QVERIFY(rtf.contains("HYPERLINK \"http://www.example.org/x\""));
        QVERIFY(rtf.contains("HYPERLINK \"mailto:me@example.org\""));
        QTextDocument leido;
        tLectorRtf lector;
        QVERIFY(lector.Leer(rtf, &leido));
        QCOMPARE(Enlaces(&leido), antes);
        QCOMPARE(leido.toPlainText(), m_e->document()->toPlainText());
    }
};

QTEST_MAIN(tst_HipervinculoRtf)
#include "tst_HipervinculoRtf.moc"
