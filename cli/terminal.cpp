/*
 * Implements the terminal side of Interlocutor. Messages, questions, report notices and the
 * progress bar all go to standard error as UTF-8, and messages and report paths are also kept for
 * the caller to read afterwards. The bar is redrawn in place with a carriage return, so every
 * other output calls limparBarra first to erase it. Ctrl+C only sets a process-wide atomic flag,
 * and processarEventos later consumes it and runs the cancel callback. sondaDeTeste builds the
 * hook that the fault-injection tests drive through environment variables.
 */
#include "terminal.h"

#include "db/erros.h"
#include "db/plataforma.h"
#include "engine/relatorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace duduv::cli {
namespace {

// Flushes at once, so a bar written without a newline shows up immediately.
void escreverErro(const QString& texto) {
    escrever(stderr, texto);
    std::fflush(stderr);
}

// Gives the "tipo" key of the recorded message; Icone::Nenhum falls through to "mensagem".
QString nomeDoTipo(Icone icone) {
    switch (icone) {
    case Icone::Informacao:
        return u"informacao"_s;
    case Icone::Aviso:
        return u"aviso"_s;
    case Icone::Erro:
        return u"erro"_s;
    case Icone::Pergunta:
        return u"pergunta"_s;
    case Icone::Nenhum:
        break;
    }
    return u"mensagem"_s;
}

// Runs from the platform's interrupt hook, so it only stores into the flag and leaves the real
// work to processarEventos.
void aoCtrlC() {
    InterlocutorTerminal::interrompido().store(true);
}

} // namespace

void escrever(std::FILE* fluxo, const QString& texto) {
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), fluxo);
}

// "\r\n" is replaced first, because replacing lone '\r' first would turn each Windows break into
// two newlines. The connection messages use '\r' as their line break.
QString semRetornos(QString texto) {
    texto.replace(u"\r\n"_s, u"\n"_s);
    texto.replace(u'\r', u'\n');
    return texto;
}

// A function-local static, shared by every instance, that exists before any handler is installed.
std::atomic<bool>& InterlocutorTerminal::interrompido() {
    static std::atomic<bool> flag{false};
    return flag;
}

void InterlocutorTerminal::instalarCtrlC() {
    plataforma::aoInterromper(aoCtrlC);
}

InterlocutorTerminal::InterlocutorTerminal(std::function<QString()> pastaRelatorios,
                                           std::function<void()> aoCancelar, bool barra)
    : m_pastaRelatorios(std::move(pastaRelatorios)), m_aoCancelar(std::move(aoCancelar)), m_barra(barra) {}

void InterlocutorTerminal::limparBarra() {
    // Erases only a bar that was drawn: "\r" returns to column zero and the escape sequence clears
    // the rest of the line.
    if (m_barraVisivel) {
        escreverErro(u"\r\x1b[K"_s);
        m_barraVisivel = false;
    }
}

void InterlocutorTerminal::mostrar(const Mensagem& m) {
    limparBarra();
    escreverErro(m.titulo + u": "_s + semRetornos(m.texto) + u"\n"_s);
    // The JSON keeps the original text; only the printed copy has its returns normalised.
    m_mensagens.append(
        QJsonObject{{u"tipo"_s, nomeDoTipo(m.icone)}, {u"titulo"_s, m.titulo}, {u"texto"_s, m.texto}});
}

bool InterlocutorTerminal::perguntar(const QString& titulo, const QString& texto) {
    // Unattended: the question is shown and answered "no", the safe side.
    limparBarra();
    escreverErro(titulo + u": "_s + semRetornos(texto) + u" [resposta automática: Não]\n"_s);
    m_mensagens.append(QJsonObject{{u"tipo"_s, u"pergunta"_s}, {u"titulo"_s, titulo}, {u"texto"_s, texto}});
    // No input is read, so an unattended run never blocks on a question.
    return false;
}

void InterlocutorTerminal::processarEventos() {
    QCoreApplication::processEvents();
    // exchange(false) reads and clears the flag in one step, so one Ctrl+C runs m_aoCancelar once.
    if (interrompido().exchange(false) && m_aoCancelar)
        m_aoCancelar();
}

void InterlocutorTerminal::progresso(int concluidos, int passos) {
    // This guard also prevents the division below by a zero passos.
    if (!m_barra || passos <= 0)
        return;
    constexpr int largura = 30;
    // For example, 7 of 20 steps gives 7*30/20 = 10 '#' cells and 20 blanks. The clamp keeps
    // out-of-range counts within 0..30.
    const int cheio = std::clamp(concluidos * largura / passos, 0, largura);
    escreverErro(u"\r["_s + QString(cheio, u'#') + QString(largura - cheio, u' ') + u"] "_s +
                 QString::number(concluidos) + u"/"_s + QString::number(passos));
    m_barraVisivel = true;
}

void InterlocutorTerminal::mostrarRelatorio(const Relatorio& relatorio) {
    limparBarra();
    // The folder is asked for anew for each report, and a separator is added when it is missing.
    QString pasta = m_pastaRelatorios();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    const QString arquivo = pasta + relatorio.arquivoSugerido();
    // A report that cannot be written is told; the run goes on to its end.
    try {
        relatorio.salvarPdf(arquivo);
    } catch (const Erro& e) {
        // A failed save only warns, and the path is not added to m_relatorios.
        mostrar({u"Aviso"_s, Icone::Aviso, e.mensagem()});
        return;
    }
    m_relatorios.append(arquivo);
    escreverErro(u"Relatório \""_s + relatorio.titulo() + u"\" gravado em "_s +
                 QDir::toNativeSeparators(arquivo) + u"\n"_s);
}

void InterlocutorTerminal::aguarde(const QString& texto, int posicao, int total) {
    Q_UNUSED(posicao);
    Q_UNUSED(total);
    if (m_barra && !texto.isEmpty()) {
        limparBarra();
        escreverErro(texto + u"\n"_s);
    }
}

std::function<void(const QString&, TdmGerador::Momento)> sondaDeTeste(Interlocutor& pessoa) {
    // Unless the value splits into exactly three parts (including when it is unset), an empty
    // function is returned and no probe runs.
    const QStringList partes = qEnvironmentVariable("DUDUV_TESTE_SONDA").split(u':');
    if (partes.size() != 3)
        return {};
    const QString acao = partes[0], alvo = partes[1];
    // Any word other than "antes" or "durante" means Depois.
    const TdmGerador::Momento momento = partes[2] == u"antes"_s     ? TdmGerador::Momento::Antes
                                        : partes[2] == u"durante"_s ? TdmGerador::Momento::Durante
                                                                    : TdmGerador::Momento::Depois;
    const QString pasta = qEnvironmentVariable("DUDUV_TESTE_SONDA_PASTA");
    return [&pessoa, acao, alvo, momento, pasta](const QString& arquivo, TdmGerador::Momento m) {
        if (m != momento || arquivo.compare(alvo, Qt::CaseInsensitive) != 0)
            return;
        if (acao == u"cancelar"_s) {
            plataforma::interromperEsteProcesso();
            // Pumps events right away, so the raised flag reaches the cancel callback during this
            // file's step.
            pessoa.processarEventos();
        } else if (acao == u"abortar"_s) {
            plataforma::abortarEsteProcesso();
        } else if (acao == u"pausar"_s) {
            QFile pausado(QDir(pasta).filePath(u"pausado"_s));
            if (pausado.open(QIODevice::WriteOnly))
                pausado.close();
            QElapsedTimer relogio;
            relogio.start();
            // Polls every 20 ms and stops after 120000 ms even if "continuar" never appears.
            while (!QFileInfo::exists(QDir(pasta).filePath(u"continuar"_s)) && relogio.elapsed() < 120000)
                QThread::msleep(20);
        }
    };
}

} // namespace duduv::cli
