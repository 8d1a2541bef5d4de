#pragma once

#include "engine/gerador.h"
#include "engine/interlocutor.h"

#include <QJsonArray>
#include <QString>
#include <atomic>
#include <cstdio>
#include <functional>

namespace duduv::cli {

// The person on a terminal: messages to standard error, reports written as PDF files, a
// progress bar when standard error is a terminal, Ctrl+C as the cancel button.
class InterlocutorTerminal : public Interlocutor {
public:
    // `pastaRelatorios` says where a report goes now; `aoCancelar` runs when Ctrl+C was pressed.
    InterlocutorTerminal(std::function<QString()> pastaRelatorios, std::function<void()> aoCancelar, bool barra);

    void mostrar(const Mensagem& mensagem) override;
    bool perguntar(const QString& titulo, const QString& texto) override;
    void processarEventos() override;
    void progresso(int concluidos, int passos) override;
    void mostrarRelatorio(const Relatorio& relatorio) override;
    void aguarde(const QString& texto, int posicao, int total) override;

    const QJsonArray& mensagens() const { return m_mensagens; }
    const QStringList& relatorios() const { return m_relatorios; }

    // Ctrl+C sets this; the run sees it the next time it lets events run.
    static void instalarCtrlC();
    static std::atomic<bool>& interrompido();

private:
    void limparBarra();

    std::function<QString()> m_pastaRelatorios;
    std::function<void()> m_aoCancelar;
    bool m_barra;
    bool m_barraVisivel = false;
    QJsonArray m_mensagens;
    QStringList m_relatorios;
};

QString semRetornos(QString texto);

// duduv-gerar's exit codes (its --help explains them); a batch ends with the highest.
enum Saida { Sucesso = 0, Indicativos = 1, Impeditivos = 2, Interrompida = 3, Cancelada = 4, Falha = 5, Ocupada = 6 };

// Text to a standard stream, in UTF-8.
void escrever(std::FILE* fluxo, const QString& texto);

// The fault-injection tests' seam, off unless DUDUV_TESTE_SONDA is set to
// "ACAO:ARQUIVO:MOMENTO": when the file ARQUIVO (e.g. "Empenho.xml") reaches MOMENTO
// ("antes": as it starts; "durante": its temporary file open; "depois": written), ACAO
// "cancelar" sends this process a SIGINT (Ctrl+C), "abortar" a SIGKILL (a crash), "pausar"
// creates the file "pausado" in the folder DUDUV_TESTE_SONDA_PASTA and waits (120 s at
// most) until a file "continuar" appears there.
std::function<void(const QString&, TdmGerador::Momento)> sondaDeTeste(Interlocutor& pessoa);

} // namespace duduv::cli
