#!/usr/bin/env bash
# Starts (iniciar) or stops (parar) a Firebird server on loopback for the tests of the
# server path. The server runs under an fbguard started here, whose process id is kept in
# the folder given; stopping waits until the guard and its servers are gone and the port is
# free. A server that was already running is left alone, and the database user of the tests
# is created through it; with no server running, straight in the security database.
# Without root the script runs itself through "sudo -n"; where that is refused too, the
# tests of the server path are skipped (exit code 77) and the reason is left in
# <pasta>/indisponivel for tst_servidor.
set -euo pipefail
acao="${1:-}"
pasta="${2:-}"
guarda="$pasta/fbguard.pid"
motivo="$pasta/indisponivel"
seguranca=/var/lib/firebird/3.0/system/security3.fdb
senhaSysdba=/etc/firebird/3.0/SYSDBA.password
usuario="${DUDUV_USUARIO:-ZSYEAQE0}"
senha="${DUDUV_SENHA:-kwdr}"
PULAR=77

# The server and the tools share the system's lock folder with every other Firebird
# process of the machine, never the private one of a test.
unset FIREBIRD_LOCK ISC_USER ISC_PASSWORD

escutando() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }
vivo() { kill -0 "$1" 2>/dev/null; }
filhos() { ps -o pid= --ppid "$1" 2>/dev/null | tr -d ' ' || true; }

pular() {
    echo "$1" >"$motivo"
    echo "testes do caminho Servidor pulados: $1" >&2
    exit "$PULAR"
}

# Stops the server started here, if any: SIGTERM to the guard (which stops its server and
# restarts nothing), SIGKILL to whatever is left after 10 s, then waits for the port.
parar_servidor() {
    [[ -s $guarda ]] || { rm -f "$guarda"; return 0; }
    local g
    g=$(<"$guarda")
    # A process id that now names another program was reused: nothing of ours is left.
    if [[ ! $g =~ ^[0-9]+$ || $(cat "/proc/$g/comm" 2>/dev/null) != fbguard ]]; then
        rm -f "$guarda"
        return 0
    fi
    # The servers' ids are taken while the guard lives: a server outlives a killed guard.
    local servidores=() restantes=() p sinal=TERM fim=$((SECONDS + 10))
    anotar() { for p in $(filhos "$g"); do [[ " ${servidores[*]} " == *" $p "* ]] || servidores+=("$p"); done; }
    anotar
    kill -TERM "$g" 2>/dev/null || true
    while :; do
        vivo "$g" && anotar
        restantes=()
        for p in "$g" "${servidores[@]}"; do vivo "$p" && restantes+=("$p"); done
        ((${#restantes[@]})) || break
        if ((SECONDS >= fim)); then
            if [[ $sinal == KILL ]]; then
                echo "o servidor Firebird não terminou nem com SIGKILL (pids ${restantes[*]})" >&2
                return 1
            fi
            echo "o servidor Firebird não parou em 10 s; enviando SIGKILL aos pids ${restantes[*]}" >&2
            sinal=KILL
            fim=$((SECONDS + 10))
            # The guard first, so it starts no new server.
            kill -KILL "$g" 2>/dev/null || true
            for p in "${restantes[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
        fi
        sleep 0.1
    done
    fim=$((SECONDS + 10))
    while escutando; do
        if ((SECONDS >= fim)); then
            echo "a porta 3050 continua ocupada depois de parado o servidor (pid $g)" >&2
            return 1
        fi
        sleep 0.1
    done
    rm -f "$guarda"
    echo "servidor parado (fbguard pid $g)"
}

# The test user logs in to the server on loopback.
entra() { ISC_USER="$usuario" ISC_PASSWORD="$senha" fbsvcmgr localhost:service_mgr info_server_version >/dev/null 2>&1; }

# A server not started here: the test user must log in to it. Otherwise it is created
# through the server as SYSDBA, with the password the Debian package keeps; the security
# database itself stays closed, as the server holds it.
usar_servidor_existente() {
    if ! entra; then
        [[ -r $senhaSysdba ]] ||
            pular "um servidor Firebird que estes testes não iniciaram escuta na porta 3050, o usuário $usuario não entra nele e falta $senhaSysdba (a senha do SYSDBA) para criá-lo"
        local saida
        # The passwords go on standard input and in the environment, never in a process list.
        saida=$(
            # shellcheck disable=SC1090
            . "$senhaSysdba"
            export ISC_USER ISC_PASSWORD
            printf 'modify %s -pw %s\nadd %s -pw %s\nquit\n' "$usuario" "$senha" "$usuario" "$senha" |
                gsec -database localhost:security.db 2>&1
        ) || true
        entra || pular "um servidor Firebird que estes testes não iniciaram escuta na porta 3050 e o usuário $usuario não pôde ser criado nele como SYSDBA: $(echo "$saida" | grep -v '^GSEC>\|deprecated\|^$' | head -3 | tr '\n' ' ')"
    fi
    echo "servidor Firebird já em execução; usando-o"
}

iniciar() {
    mkdir -p "$pasta"
    rm -f "$motivo"
    # A server left by an earlier run of these tests goes first.
    parar_servidor
    if escutando; then
        usar_servidor_existente
        return 0
    fi
    # The password is fed on standard input so it never appears in a process list.
    printf "CREATE OR ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" "$usuario" "${senha//\'/\'\'}" |
        isql-fb -q -user SYSDBA "$seguranca" >/dev/null
    # The guard is this job's process itself (setsid and setpriv replace themselves), so its
    # id is known; it leaves ctest's output and this session behind.
    (cd / && exec setsid setpriv --reuid=firebird --regid=firebird --init-groups \
        /usr/sbin/fbguard -forever </dev/null >/dev/null 2>&1) &
    echo $! >"$guarda"
    for _ in $(seq 1 100); do
        if escutando && [[ $(cat "/proc/$!/comm" 2>/dev/null) == fbguard ]]; then
            echo "servidor iniciado (fbguard pid $!)"
            return 0
        fi
        sleep 0.1
    done
    echo "o servidor Firebird não respondeu na porta 3050" >&2
    parar_servidor || true
    exit 1
}

case "$acao" in
iniciar | parar) [[ -n $pasta ]] || { echo "uso: servidor.sh iniciar|parar pasta" >&2; exit 2; } ;;
*) echo "uso: servidor.sh iniciar|parar pasta" >&2; exit 2 ;;
esac

if [[ $(id -u) -ne 0 ]]; then
    [[ $acao == parar && ! -s $guarda ]] && exit 0
    if [[ $acao == iniciar ]]; then
        mkdir -p "$pasta"
        rm -f "$motivo"
    fi
    # The server runs as the user firebird: root's work, through sudo when it asks for no
    # password. The test user's settings cross sudo only when they are set.
    opcoes=(-n)
    manter=()
    for v in DUDUV_USUARIO DUDUV_SENHA; do [[ -v $v ]] && manter+=("$v"); done
    ((${#manter[@]})) && opcoes+=("--preserve-env=$(IFS=,; echo "${manter[*]}")")
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        exec sudo "${opcoes[@]}" "$(readlink -f "$0")" "$acao" "$pasta"
    fi
    [[ $acao == iniciar ]] &&
        pular "o servidor roda como o usuário firebird e só root o inicia; $(id -un) não é root e o sudo pede senha (sudo -n recusou)"
    echo "o servidor iniciado por estes testes (fbguard pid $(<"$guarda")) só pode ser parado por root ou pelo sudo" >&2
    exit 1
fi

case "$acao" in
iniciar) iniciar ;;
parar) parar_servidor ;;
esac
