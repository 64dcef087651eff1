#!/usr/bin/env bash
# Runs ctest over a build folder (the arguments after the folder are ctest's) and, when a test
# fails, adds each failed test's reasons, from all its runs, to the file REASONS: the lines that
# tell why, or, for a test whose output tells none (a timeout, a crash after its cases passed), its
# time and the last line it wrote. The status is ctest's.
#   scripts/ctest-reasons.sh REASONS FOLDER [CTEST ARGUMENTS...]
set -uo pipefail
reasons=$1 folder=$2
shift 2
temporary=$folder/Testing/Temporary
# ctest writes the list of failed tests only when some failed: an earlier run's would name tests
# this run's log holds nothing of.
rm -f "$temporary/LastTestsFailed.log"
ctest --test-dir "$folder" "$@"
status=$?
[ $status -eq 0 ] && exit 0
if [ ! -s "$temporary/LastTestsFailed.log" ]; then
  echo "$folder: ctest ended with status $status, no test failed" >>"$reasons"
  exit $status
fi
# Each test's block of the log: its header line, its output between "Output:" and "<end of
# output>" (which ends its last line when the output ends without a line break), then its time and
# result.
awk 'NR == FNR { sub(/^[0-9]+:/, ""); failed[$0] = 1; next }
     /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[^ ]+ Test: /, "", name); output = told = 0; last = ""; next }
     !(name in failed) { next }
     !output && /^Output:$/ { output = 1; getline; next }
     output && /<end of output>$/ { sub(/<end of output>$/, ""); output = 0; ending = 1 }
     output || ending {
       ending = 0
       if (/^(FAILED: |The monkey failed at move |.*\*\*\*Failed|Test timeout|\[  FAILED  \] |==[0-9]+==ERROR: |Tracer caught signal)/) {
         told = 1
         if (!seen[name, $0]++)
           print name ": " substr($0, 1, 400)
       }
       if (NF)
         last = $0
       next
     }
     /^Test time = / { time = $4 }
     /^Test Failed\.$/ && !told {
       line = name ": failed after " time " s, its output ending: " substr(last, 1, 400)
       if (!seen[line]++)
         print line
     }' \
  "$temporary/LastTestsFailed.log" "$temporary/LastTest.log" >>"$reasons"
exit $status
