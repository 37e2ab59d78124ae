# The write of several identifiers at once, through tavik_write(list): all
# or nothing. Its frames are drawn so that a write without refusals goes
# through; a refusal anywhere in the call (the kept reads, a write, most
# often within the second identifier's write) must leave every identifier
# as it was, with the labels the writes added still in their sets.

# A frame the R function takes as it is: the names a read gives, integer
# keys for integer sets, no empty label, no NA, text values as texts.
many_frame <- function(st, id, mode) {
  meta <- soak_ids[[id]]
  n <- length(meta$dims)
  repeat {
    frame <- gen_frame(st, id, mode)
    if (ncol(frame) == n + 1L) break
  }
  names(frame) <- read_names(meta, id)
  keep <- !is.na(frame[[n + 1L]])
  for (k in seq_len(n)) {
    if (set_is_int(st, meta$dims[[k]])) frame[[k]] <- as.integer(frame[[k]])
    keep <- keep & as.character(frame[[k]]) != ""
  }
  if (meta$value == "string") frame[[n + 1L]] <- as.character(frame[[n + 1L]])
  frame <- frame[keep, , drop = FALSE]
  rownames(frame) <- NULL
  frame
}

# The writes one after the other, each planned on the state the ones
# before it left: the error of the first that fails, or the state after
# all of them and every label they add, in order.
plan_many <- function(st, frames, mode) {
  pending <- data.frame(set = character(), label = character(), stringsAsFactors = FALSE)
  for (id in names(frames)) {
    plan <- plan_write(st, id, frames[[id]], mode)
    if (!is.null(plan$error)) return(list(error = plan$error, id = id))
    pending <- rbind(pending, plan$pending)
    st <- apply_adds(st, plan$adds)
    st$data[[id]] <- plan$data
  }
  list(error = NULL, st = st, pending = pending)
}

# NULL when no frames without a planned error came in a few draws.
gen_many <- function(st) {
  mode <- pick(0:1)
  # An identifier that holds an NA label or element (only the entry points
  # write one) is left out: no write takes it, so a refused write of several
  # could not put it back. An NA number is put back as it was.
  fit <- Filter(function(id) !anyNA(st$data[[id]]$v) || is.numeric(st$data[[id]]$v),
                soak_table_ids)
  if (length(fit) < 2L) return(NULL)
  for (attempt in 1:5) {
    ids <- sample(fit, sample(2:min(3L, length(fit)), 1L))
    frames <- lapply(ids, many_frame, st = st, mode = mode)
    names(frames) <- ids
    if (is.null(plan_many(st, frames, mode)$error)) {
      return(list(kind = "many", id = paste(ids, collapse = "+"), writes = frames, mode = mode))
    }
  }
  NULL
}

# One refusal at a time, at a call the write made before (seen): so that
# the refusal is what fails, and the restore after it is never refused.
# Half of them aim past the middle of the calls, where the second
# identifier is written.
gen_many_faults <- function(seen) {
  entries <- soak_data_entries
  seen <- if (is.null(seen)) setNames(numeric(length(entries)), entries) else seen[entries]
  seen[is.na(seen)] <- 0
  choices <- entries[seen > 0]
  if (length(choices) == 0L) choices <- entries
  weight <- ifelse(choices %in% soak_data_moving, 4, 1)
  entry <- sample(choices, 1L, prob = weight)
  calls <- max(1, seen[[entry]])
  nth <- if (calls > 1 && chance(0.5)) sample(seq.int(ceiling(calls / 2), calls), 1L)
         else sample.int(calls, 1L)
  list(list(entry = entry, nth = as.integer(nth)))
}

many_command <- function(eng, op) {
  eng$write_many(op$writes, op$mode)
}

judge_many_op <- function(st, op, outcome, fired, delta) {
  error <- outcome$error
  ids <- names(op$writes)
  hi <- union(st$cache, unlist(lapply(ids, soak_sets_of)))
  plan <- plan_many(st, op$writes, op$mode)
  if (!is.null(plan$error)) {
    return(list(st = st, problem = problem("plan", "the frames of ", op$id,
                                           " were drawn to go through, yet ", plan$id, " fails: ",
                                           show_message(plan$error))))
  }
  if (is.null(error)) {
    st <- plan$st
    st$cache <- character()
    return(list(st = st, lo = character(), hi = hi))
  }
  message <- conditionMessage(error)
  if (!any(fired)) {
    return(list(st = st, problem = problem("unexpected error", "write of ", op$id, ": ", message)))
  }
  if (!inherits(error, "tavik_error")) {
    return(list(st = st, problem = problem("wrong class", "write of ", op$id, " raised ",
                                           paste(class(error), collapse = "/"), ": ", message)))
  }
  # A write of several says which identifiers it could not put back.
  if (length(error$restores) > 0L) {
    return(list(st = st, problem = problem(
      "claim", "one refusal, yet putting back the identifiers written before failed: ", message)))
  }
  add_refused <- any(fired[vapply(op$faults, function(f) f$entry, "") ==
                             "TavikSetAddElementRecursiveW"])
  adds <- adds_after_refusal(plan, delta, add_refused)
  st <- apply_adds(st, adds)
  st$cache <- character()
  notes <- c("fault error", if (length(ids) > 1L && identical(error$identifier, ids[[2]])) {
    "refused in the second identifier"
  })
  list(st = st, lo = character(), hi = hi, notes = notes)
}

# The labels a write of several in mode 1 may have added, by set.
many_tried_labels <- function(st, op) {
  if (op$mode != 1L) return(NULL)
  tried <- list()
  for (id in names(op$writes)) {
    meta <- soak_ids[[id]]
    cells <- frame_cells(st, meta, op$writes[[id]])
    for (k in seq_along(meta$dims)) {
      set <- meta$dims[[k]]
      for (s in c(set, st$sets[[set]]$root)) tried[[s]] <- unique(c(tried[[s]], cells$keys[[k]]))
    }
  }
  tried
}
