# Read by CTest after the discovered tests: the label `fork` marks a test whose
# child process goes on running this program's code after fork() without an
# exec. ThreadSanitizer does not support such a child of a multithreaded parent
# (the test fixtures and the runner can have the loader and audio threads up),
# so the tsan preset leaves these out. A child that execs at once is fine and
# keeps running there (the crash-safe save test, the runner process tests).
function(label_fork folder)
  foreach(test IN LISTS ARGN)
    list(FIND ${folder}_tests_TESTS "${test}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "ForkLabels.cmake: no test ${test} in ${folder}_tests; renamed?")
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${folder};fork")
  endforeach()
endfunction()

label_fork(engine
  UserDefaultTest.DestroyAndProcessExitCommitPendingWrites
  UserDefaultTest.KilledWriterLeavesEveryReportedCommit
  UserDefaultForeignFileTest.ASideFileFromAnotherDatabaseIsKeptAsideUnapplied
  UserDefaultForeignFileTest.AForeignFileThatCannotBeMovedIsNeverObeyedAndNothingIsSaved
  UserDefaultSharedStoreTest.AStoreHeldAtStartIsWaitedForAndNeverPlayedAsEmpty
  UserDefaultSharedStoreTest.ASecondGameOnTheDataFolderPlaysReadOnlyAndWritesNothing)
# The runner's --jobs workers.
label_fork(e2e AutoplayCommandTest.BalanceReportWritesATableCsvAndChart)
