# Sourced by the CI scripts: `stage NAME COMMAND...` runs one stage and prints how long it took as it
# ends, so that a slow run shows where its time went. A stage that fails prints its time too.
stage() {
    stage_name=$1 stage_start=$SECONDS
    shift
    trap 'echo "== stage: $stage_name failed after $(stage_time)"' EXIT
    "$@"
    trap - EXIT
    echo "== stage: $stage_name $(stage_time)"
}

stage_time() {
    local seconds=$((SECONDS - stage_start))
    echo "$((seconds / 60)) min $((seconds % 60)) s"
}
