# Shared by ./run and ./test, which read it with `source`.

project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "$*" >&2
    exit 1
}

# Installs those of scripts/packages.txt that are missing; asks for nothing when none is.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: install the equivalents of scripts/packages.txt yourself." >&2
        return
    fi
    local missing as_root=()
    mapfile -t missing < <(grep -E '^[a-z0-9]' "$project/scripts/packages.txt" |
        grep -vxFf <(dpkg-query -Wf '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p'))
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}" >&2
    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "Installing packages needs root or sudo."
        as_root=(sudo)
    fi
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
    "${apt[@]}" update >&2 || echo "Some package lists could not be fetched; trying with those at hand." >&2
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >&2
}

# Builds the named targets, or everything, into build/.
build() {
    # One compiler needs up to a gigabyte.
    local cores gigabytes
    cores=$(nproc)
    gigabytes=$(awk '/^MemTotal/ { print int($2 / 2^20) + 1 }' /proc/meminfo)
    [[ -f $project/build/build.ninja ]] || cmake -S "$project" --preset default --log-level=WARNING >&2
    cmake --build "$project/build" --target "${@:-all}" \
        --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores < gigabytes ? cores : gigabytes))}" >&2
}
