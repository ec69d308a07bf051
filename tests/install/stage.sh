# Sourced: corvane_stage BUILD DIR installs BUILD into DIR/staging with DESTDIR, under /usr.
corvane_stage() {
    rm -rf "$2"
    mkdir -p "$2"
    DESTDIR="$2/staging" cmake --install "$1" --prefix /usr > "$2/install.log"
}
