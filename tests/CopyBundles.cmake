# cmake -DFROM=<folder> -DTO=<folder> -P CopyBundles.cmake: TO becomes a fresh copy of FROM.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
