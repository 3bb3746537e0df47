-- The schema version of farm files made from this template. Raise it by one
-- with every change to these files; the farm updater levels older files and
-- refuses newer ones. tests/resources/schema-versions.tsv keeps each
-- version's digest (test_farmfile prints the line to add).
PRAGMA user_version = 34;
